#include "lessons/problem.h"
#include "program/screens.h"
#include "screen/graphics.h"
#include "screen/keyboard.h"
#include "screen/text.h"
#include "teacher/variant_range.h"

#include <string>

int ask_for_variant() {
    bool refused = false;
    for (;;) {
        // Drawn whole again for every entry, the refusal under the field after a wrong one.
        clear_screen();
        set_graphics_mode();
        set_world_window(-50, 50, 50, -50);
        draw_box({-35, 15}, {35, -31}, 14);
        draw_box({-35.5, 16}, {35.5, -32}, 14);
        set_text_colour(14);
        locate(11, 24);
        print_line("Введите номер варианта от 1 до 99");
        locate(12, 28);
        print_line("и нажмите клавишу ENTER");
        set_text_colour(9);
        locate(18, 22);
        print_line("ENTER без номера - задача из учебника");
        if (refused) {
            set_text_colour(12);
            locate(16, 19);
            print_line("Такого варианта нет: нужен номер от 1 до 99");
        }
        set_text_colour(15);
        locate(14, 33);
        print_text("Вариант: ");
        // Only as many characters as the last variant has digits: the field stays in its row.
        const std::string entry = input_line(std::to_string(last_variant).size());

        const auto first = entry.find_first_not_of(' ');
        if (first == std::string::npos) return 0;
        const auto variant = parse_variant_number(
            std::string_view(entry).substr(first, entry.find_last_not_of(' ') + 1 - first));
        if (variant) return *variant;
        refused = true;
    }
}
