/*
 * Shows the title once, then loops over the menu: draw it, move a frame with the arrow keys, run
 * the chosen item on ENTER and draw everything again. The frame's height in world coordinates,
 * highlight_y, is the whole selection: the drawing, the reader's note and the choice of screen all
 * go by it.
 */
#include "lessons/lessons.h"
#include "program/screens.h"
#include "program/stop_program.h"
#include "screen/clock.h"
#include "screen/description.h"
#include "screen/graphics.h"
#include "screen/keyboard.h"
#include "screen/text.h"

namespace {

// In the menu's window y grows upwards, so the frame hangs 7 units down from highlight_y, one less
// than the step of 8 between items.
void draw_highlight(float highlight_y, int colour) {
    draw_box({-10, highlight_y}, {13, highlight_y + (-7)}, colour);
}

// The frame alone shows which item is selected; a reader is told in words.
void describe_selection(float highlight_y) {
    // Exact comparison works because 31.5 and steps of 8 are held in a float without rounding.
    const char* item = highlight_y == 31.5f   ? "ДЕМОНСТРАЦИЯ"
                       : highlight_y == 23.5f ? "КРАТКОЕ УСЛОВИЕ"
                       : highlight_y == 15.5f ? "ПОЛНОЕ УСЛОВИЕ"
                       : highlight_y == 7.5f  ? "РЕШЕНИЕ"
                                              : "ВЫХОД";
    describe_note(std::string("выбрано: ") + item);
}

} // namespace

void main_menu() {
    show_title_screen();
    for (;;) {
        clear_screen();
        set_graphics_mode();
        set_world_window(-50, 50, 50, -50);
        float highlight_colour = 9;
        // Set again on each pass, so a return from an item puts the frame back on the first one.
        float highlight_y = 31.5;
        draw_highlight(highlight_y, int(highlight_colour));
        set_text_colour(14);
        locate(6, 36);
        print_line("ДЕМОНСТРАЦИЯ");
        locate(8, 35);
        print_line("КРАТКОЕ УСЛОВИЕ");
        locate(10, 35);
        print_line("ПОЛНОЕ УСЛОВИЕ");
        locate(12, 38);
        print_line("РЕШЕНИЕ");
        locate(14, 39);
        print_line("ВЫХОД");
        locate(20, 12);
        print_text("Перемещение по меню - клавиши ");
        print_text("\x18");
        print_text(" и ");
        print_text("\x19");
        print_line(", выбор пункта - ENTER");
        float menu_step = 8.0;

        std::string key;
        do {
            draw_highlight(highlight_y, int(highlight_colour));
            describe_selection(highlight_y);
            do key = poll_key();
            while (key.empty());
            if (key == key_up) {
                // Drawn over in colour 0 before the move, or the old frame would stay beside the
                // new one.
                draw_highlight(highlight_y, 0);
                highlight_y = highlight_y + menu_step;
                // Up from the top gives 39.5, which wraps to -0.5; down from there gives -8.5,
                // which wraps to 31.5.
                if (highlight_y >= 34) highlight_y = -0.5;
                draw_highlight(highlight_y, int(highlight_colour));
            }
            if (key == key_down) {
                draw_highlight(highlight_y, 0);
                highlight_y = highlight_y - menu_step;
                if (highlight_y < -0.5) highlight_y = 31.5;
                draw_highlight(highlight_y, int(highlight_colour));
            }
        } while (key != std::string(1, key_enter));

        if (highlight_y == 31.5f) run_demonstration();
        if (highlight_y == 23.5f) run_brief_statement();
        if (highlight_y == 15.5f) show_full_statement();
        if (highlight_y == 7.5f) show_solution();
        if (highlight_y == -0.5f) {
            show_closing_screen();
            stop_program();
        }
    }
}
