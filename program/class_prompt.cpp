#include "lessons/class_variants.h"
#include "program/screens.h"
#include "screen/graphics.h"
#include "screen/keyboard.h"
#include "screen/text.h"
#include "teacher/class_code.h"

#include <cstddef>
#include <optional>
#include <string>

namespace {

// Centred on the row, in the colour.
void centred(int row, int colour, const std::string& text) {
    set_text_colour(colour);
    locate(row, (81 - text_cells(text)) / 2);
    print_line(text);
}

// The prompt frame of the variant's prompt with its lines, and the entry typed after the label,
// without the blanks around it: at most as many characters as the value can have, so that the
// field stays in its row.
std::string prompt(const char* first, const char* second, const std::string& hint,
                   const char* refusal, const char* label, std::size_t longest) {
    // Drawn whole again for every entry, so that a long one wrapped over the frame goes too.
    clear_screen();
    set_graphics_mode();
    set_world_window(-50, 50, 50, -50);
    draw_box({-35, 15}, {35, -31}, 14);
    draw_box({-35.5, 16}, {35.5, -32}, 14);
    centred(11, 14, first);
    centred(12, 14, second);
    centred(18, 9, hint);
    if (refusal) centred(16, 12, refusal);
    set_text_colour(15);
    locate(14, 31);
    print_text(label);
    const std::string entry = input_line(longest);
    const auto from = entry.find_first_not_of(' ');
    if (from == std::string::npos) return "";
    return entry.substr(from, entry.find_last_not_of(' ') + 1 - from);
}

} // namespace

int ask_for_class_code(bool refused) {
    for (;;) {
        const std::string entry =
            prompt("Введите код класса, который дал учитель,", "и нажмите клавишу ENTER",
                   "ENTER без кода - урок без класса",
                   refused ? "Такого кода нет: нужно от 4 до 6 цифр" : nullptr,
                   "Код класса: ", std::to_string(last_class_code).size());
        if (entry.empty()) return 0;
        if (const auto code = parse_class_code(entry)) return *code;
        refused = true;
    }
}

int ask_for_pupil(int class_code, bool refused) {
    for (;;) {
        const std::string entry =
            prompt("Введите свой номер в журнале", "и нажмите клавишу ENTER",
                   "Класс " + std::to_string(class_code),
                   refused ? "Такого номера нет: нужен номер от 1 до 99" : nullptr,
                   "Номер в журнале: ", std::to_string(last_pupil).size());
        if (const auto pupil = parse_pupil_number(entry)) return *pupil;
        refused = true;
    }
}
