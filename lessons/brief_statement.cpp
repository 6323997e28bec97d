#include "lessons/class_work.h"
#include "lessons/glyphs.h"
#include "lessons/lessons.h"
#include "lessons/problem.h"
#include "lessons/scene.h"
#include "lessons/trial_shot.h"
#include "screen/description.h"
#include "screen/graphics.h"
#include "screen/keyboard.h"
#include "screen/text.h"
#include "screen/trial_log.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// Reads an entry made only of digits, points and blanks: blanks do not count, a second point
// ends the number, and an entry without digits is 0.
float entry_value(std::string_view entry) {
    // The entry's few digits as a whole number and the power of ten its point stands for are
    // both exact in a double, so their quotient is the double nearest the decimal, as a C
    // library reads it. The C library's reading itself, strtod with its long double arithmetic,
    // would be a tenth of the page's WebAssembly.
    double digits = 0, scale = 1;
    bool point = false;
    for (const char c : entry) {
        if (c == ' ') continue;
        if (c == '.') {
            if (point) break;
            point = true;
            continue;
        }
        digits = digits * 10 + (c - '0');
        if (point) scale *= 10;
    }
    return float(digits / scale);
}

} // namespace

float read_target_speed() {
    const std::string blanks_16(16, ' ');
    const std::string blanks_80(80, ' ');
    for (;;) {
        locate(6, 1);
        print_line("  миш=?");
        draw_v_glyph(-50, 46);
        draw_v_glyph(-50, 30);
        // The locomotive's length under the unknown, then g, and what S is measured to and where
        // the shell must land: the given data above keep their rows. Written again in every pass,
        // since a rejection blanks rows 7 and 8, and a very long entry row 9 as well.
        locate(7, 1);
        print_line("L=" + length_text() + " м");
        print_line("g=10 м/с");
        // The exponent in the upper half of the cell after "м/с".
        draw_two_glyph(-39.8, 21.4);
        print_line("S - до переднего конца тепловоза, снаряд должен упасть на его середину");
        locate(6, 15);
        print_text("Введите скорость мишени в пределах от 0 до 40 м/с ");
        draw_target_at_start();

        // The echo starts at row 6, column 65, where the prompt left the cursor.
        const std::string entry = input_line();
        draw_line({-35, 50}, {-35, 25});

        if (entry.size() > 5 || entry.empty()) {
            locate(6, 65);
            print_line(blanks_16);
            // A long entry wraps from row 6 into the rows below, as far as its last character:
            // 176 characters fill rows 7 and 8, and the longest line the editor takes reaches
            // into row 9. Rows 7 and 8 go in any case.
            const int cells_from_row_6 = (65 - 1) + int(entry.size());
            const int last_row = std::max(8, 6 + (cells_from_row_6 - 1) / 80);
            for (int row = 7; row <= last_row; ++row) {
                locate(row, 1);
                print_line(blanks_80);
            }
            continue;
        }
        if (entry.find_first_not_of("0123456789. ") != std::string::npos) {
            locate(6, 65);
            print_line(blanks_16);
            continue;
        }
        const float v = entry_value(entry);
        if (v > 40 || v < 0) {
            locate(6, 65);
            print_line(blanks_16);
            continue;
        }
        log_trial_speed(entry, v);
        return v;
    }
}

void run_brief_statement() {
    const problem& p = current_problem();
    clear_screen();
    set_graphics_mode();
    set_world_window(-50, 50, 50, -50);
    draw_hill_and_plain();
    // The T-shaped mark at the right edge: its bar, then its post, which stops just above the
    // plain (the trial draws it down to the plain).
    fill_box({45, -41.9}, {50, -40}, 3);
    fill_box({48, -41}, {50, -44.9}, 3);
    flood_fill({-50, -50}, 2, 2);
    draw_cannon();
    draw_target_at_start();
    note_brief_statement_shown();

    for (;;) {
        locate(1, 1);
        print_line(std::string(30, ' '));
        // The rule that closes the given data on the right, down into row 6.
        draw_line({-35, 50}, {-35, 28}, 14);
        set_text_colour(14);
        locate(1, 1);
        print_line("ДАНО:");
        print_line("  сн=" + datum_text(p.speed) + " м/с");
        print_line("S=" + datum_text(p.distance) + " м");
        print_line("H=" + datum_text(p.hill) + "м");
        // The angle sign, then α, in the first four cells of row 5.
        draw_line({-49, 31.5}, {-48, 31.5});
        draw_line({-49, 31.5}, {-48, 33});
        describe_symbol({-49, 31.5}, U'∠');
        draw_alpha_glyph(-47, 32);
        locate(5, 5);
        std::string angle = "=";
        angle += std::to_string(p.angle);
        angle += ' ';
        print_line(angle);
        // The degree sign, in the upper half of the blank that ends "=30 ".
        draw_circle({-40.3, 33}, 0.4);
        describe_symbol({-40.3, 33}, U'°');
        const std::string caption = statement_caption();
        if (!caption.empty()) {
            // In yellow over the middle of the scene, clear of the verdict that ends row 1.
            locate(1, 36);
            print_line(caption);
        }
        // Once the pupil has hit, the code for the teacher stays on the screen, in a row above
        // every flight and clear of the statement, the typing and the trial's texts.
        if (current_class_work().hit) print_result_code(result_code_row);

        const float v = read_target_speed();
        if (run_trial_shot(v)) return;
    }
}
