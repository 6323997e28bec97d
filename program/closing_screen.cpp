#include "lessons/class_work.h"
#include "program/screens.h"
#include "screen/graphics.h"
#include "screen/keyboard.h"
#include "screen/text.h"

void show_closing_screen() {
    clear_screen();
    locate(12, 30);
    print_line("Спасибо за внимание!");
    locate(13, 33);
    print_line("До новых встреч!");
    // For a class's pupil, the code for the teacher, hit or not, below the credits and the
    // stop report, which then follows the credits where it always does.
    if (current_class_work().class_code) {
        print_result_code(18);
        locate(14, 1);
    }
    wait_seconds_or_key(2);
}
