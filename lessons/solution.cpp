#include "lessons/problem.h"

#include "lessons/class_work.h"
#include "lessons/glyphs.h"
#include "lessons/lessons.h"
#include "screen/graphics.h"
#include "screen/keyboard.h"
#include "screen/text.h"

#include <cmath>
#include <string>

// The formulas are texts with blanks, fraction bars and glyphs; each glyph comes after the texts
// around it, and nothing is printed afterwards into a cell that a glyph or a bar touches. Until
// the answer everything is drawn in the colour the menu left, yellow.
void show_solution() {
    const problem& p = current_problem();
    note_solution_shown();
    clear_screen();
    set_graphics_mode();
    set_world_window(-50, 50, 50, -50);

    // V = S over t
    locate(2, 1);
    print_line("V=");
    locate(1, 4);
    print_line("S");
    locate(3, 4);
    print_line("t");
    draw_line({-47, 44}, {-45, 44});
    locate(2, 7);
    print_line("Расчёт скорости мишени");

    // t = V₀ · sin α over g, plus the radical of 2·h over g, with h the highest point
    locate(7, 1);
    print_line("t=");
    locate(6, 4);
    print_line("  *sin");
    locate(8, 7);
    print_line("g");
    draw_line({-47, 24}, {-37, 24});
    // V₀ carries no exponent here: the climb lasts V₀ · sin α ÷ g, and the computed flight time
    // takes V₀ to the first power as well.
    draw_v_glyph(-47, 30);
    draw_oval_glyph(-45, 27);
    draw_alpha_glyph(-38, 28);
    locate(7, 14);
    print_line("+");
    locate(8, 19);
    print_line("g");
    locate(6, 18);
    print_line("2*h");
    // The radical's fixed bar is the bar between this "2*h" and its "g".
    draw_root_sign(-30, 19);
    locate(7, 25);
    print_line("Расчёт времени полёта снаряда до земли");

    // S = V₀² · sin α · cos α over g, plus V₀ · cos α · the radical of 2·h over g, minus 15:
    // the shell falls from its highest point, as in the flight time above.
    locate(11, 1);
    print_line("S= ");
    locate(10, 4);
    print_line("  * sin   * cos   ");
    locate(12, 12);
    print_line("g");
    draw_alpha_glyph(-36.5, 12);
    draw_alpha_glyph(-26.5, 12);
    draw_v_glyph(-47.5, 14);
    draw_oval_glyph(-45.5, 11);
    draw_two_glyph(-45.5, 16);
    draw_line({-47, 8}, {-25, 8});
    locate(11, 22);
    print_text("+");
    print_line("   *cos  *");
    draw_alpha_glyph(-12.5, 8);
    draw_v_glyph(-22, 10);
    draw_oval_glyph(-20, 7);
    draw_root_sign(-9, 4);
    draw_line({-8, 8}, {-3, 8});
    locate(10, 35);
    print_line("2*h");
    locate(12, 36);
    print_line("g");
    // The path of the locomotive's middle, which starts half its length behind its near end:
    // over the flight time it gives the answer below.
    locate(11, 39);
    std::string start = "-";
    start += datum_text(p.distance);
    start += '-';
    start += length_text();
    start += "/2";
    print_line(start);
    locate(11, 49);
    print_line("Расчёт пути, который проходит ");
    locate(12, 49);
    print_line("середина мишени");
    locate(13, 49);
    print_line("(S полёта снаряда- нач.S-L/2)");

    // h = H + V₀² · sin²α over 2·g: the highest point above the plain, which the flight time
    // takes under its radical.
    locate(16, 1);
    print_line("h=H+");
    locate(15, 5);
    print_line("   * sin   ");
    locate(17, 9);
    print_line("2*g");
    draw_line({-45, -12}, {-31.25, -12});
    draw_v_glyph(-45, -6);
    draw_oval_glyph(-43, -9);
    draw_two_glyph(-43, -4);
    draw_two_glyph(-35, -5.5);
    draw_alpha_glyph(-33.25, -8);
    locate(16, 25);
    print_line("Расчёт наибольшей высоты полёта снаряда");

    if (const std::string caption = statement_caption(); !caption.empty()) {
        // Over the top of the screen, clear of the formulas, for a teacher walking past.
        locate(1, 36);
        print_line(caption);
    }

    set_text_colour(14);
    const solution_quantities q = compute_solution(p);
    locate(18, 35);
    print_text("Правильный ответ:   =");
    // The glyph leaves the text cursor behind the "=", where the number goes on.
    draw_v_glyph(15, -18);
    print_formatted("##.##", q.answer);
    print_line(" м/с");

    set_text_colour(9);
    locate(20, 35);
    draw_box({-8, -23}, {11, -33}, 9);
    print_line("Нажмите ПРОБЕЛ");
    set_text_colour(14);

    // Every other key, extended keys included, is read and dropped.
    std::string key;
    do key = poll_key();
    while (key != std::string(1, key_space));
}
