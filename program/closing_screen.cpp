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
    wait_seconds_or_key(2);
}
