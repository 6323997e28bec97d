#include "lessons/class_work.h"
#include "lessons/glyphs.h"
#include "lessons/lessons.h"
#include "lessons/problem.h"
#include "screen/description.h"
#include "screen/graphics.h"
#include "screen/keyboard.h"
#include "screen/text.h"

#include <string>

void show_full_statement() {
    const problem& p = current_problem();
    clear_screen();
    set_graphics_mode();
    set_world_window(-50, 50, 50, -50);
    draw_box({-35, 15}, {35, -31}, 14);
    draw_box({-35.5, 16}, {35.5, -32}, 14);
    set_text_colour(14);
    locate(11, 20);
    print_line("ПУШКА,НАХОДЯЩАЯСЯ НА ВОЗВЫШЕНИИ,");
    locate(12, 19);
    print_line("СТРЕЛЯЕТ ПО ТЕПЛОВОЗУ, ДВИЖУЩЕМУСЯ ");
    locate(13, 26);
    print_line("ПО РАВНИНЕ ОТ ПУШКИ");
    // The two pairs of blanks are left for the V and the α, drawn in after the line.
    locate(14, 15);
    if (p.variant == 0) {
        print_line("ДАНО:СКОРОСТЬ СНАРЯДА  , УГОЛ  , ВЫСОТА ХОЛМА H,");
        draw_alpha_glyph(4.5, -4);
        draw_v_glyph(-6, -2);
        locate(15, 31);
        print_line("РАССТОЯНИЕ S.");
    } else {
        // A variant gives its numbers; the blank after the angle holds the degree sign.
        print_line("ДАНО:СКОРОСТЬ СНАРЯДА  =" + datum_text(p.speed) +
                   " м/с, УГОЛ  =" + std::to_string(p.angle) + " ,");
        draw_alpha_glyph(13.25, -4);
        draw_v_glyph(-6, -2);
        draw_circle({19.7, -3}, 0.4);
        describe_symbol({19.7, -3}, U'°');
        locate(15, 22);
        print_line("ВЫСОТА ХОЛМА H=" + datum_text(p.hill) +
                   " м, РАССТОЯНИЕ S=" + datum_text(p.distance) + " м.");
        // A pupil's work for a class is named in the middle of the frame.
        const std::string caption = statement_caption();
        locate(10, current_class_work().class_code ? (81 - text_cells(caption)) / 2 : 36);
        print_line(caption);
    }
    locate(16, 19);
    print_line("Определить скорость движения мишени,");
    locate(17, 27);
    print_line("чтобы в неё попали.");
    locate(18, 29);
    print_line("ДЛИНА ТЕПЛОВОЗА L=" + length_text() + " м.");
    // What S is measured to, where the shell must land and g, in the row left free above the
    // prompt; the exponent in the upper half of the cell after "м/с".
    locate(19, 15);
    print_line("S - ДО ПЕРЕДНЕГО КОНЦА, ПОПАСТЬ В СЕРЕДИНУ, g=10 м/с");
    draw_two_glyph(32.8, -22.8);
    locate(20, 25);
    set_text_colour(9);
    print_line("НАЖМИТЕ ПРОБЕЛ ДЛЯ ВЫХОДА");
    set_text_colour(15);

    // Every other key, extended keys included, is read and dropped.
    std::string key;
    do key = poll_key();
    while (key != std::string(1, key_space));
}
