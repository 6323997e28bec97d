/*
 * Draws the title picture from shapes in world coordinates, then hands over to a signal animation
 * that loops until a space is read. Both functions draw on the one shared screen and set the same
 * mode and window themselves, so the animation doesn't rely on the title's setup.
 */
#include "program/screens.h"
#include "screen/graphics.h"
#include "screen/keyboard.h"
#include "screen/text.h"

void show_title_screen() {
    clear_screen();
    set_graphics_mode();
    set_world_window(-50, 50, 50, -50);
    set_text_colour(14);
    locate(1, 35);
    print_line("Нажмите ПРОБЕЛ");
    locate(2, 33);
    print_line("для выхода в меню");

    // The locomotive from the front; each fill relies on the outlines drawn before it.
    draw_line({-45, -50}, {45, -50});
    fill_box({-20, -40}, {20, 40}, 2);
    fill_box({-15, 30}, {15, 15}, 9);
    draw_circle({-13, 5}, 2, 14);
    draw_circle({13, 5}, 2, 14);
    draw_circle({0, 35}, 3, 14);
    // The last argument is the outline colour that stops the fill, so the circle must already be
    // closed in 14.
    flood_fill({0, 35}, 14, 14);
    flood_fill({-13, 5}, 14, 14);
    flood_fill({13, 5}, 14, 14);
    fill_box({-20, 0}, {20, -5}, 4);
    fill_box({-20, -10}, {20, -15}, 4);
    fill_box({-3, -28}, {-1, -35}, 8);
    fill_box({1, -28}, {2, -35}, 8);
    fill_box({-1, -28}, {1, -35}, 6);
    draw_circle({0, -28}, 1, 2);
    draw_circle({0, -35}, 1, 2);
    flood_fill({0, -28.5}, 2, 2);
    flood_fill({0, -34.5}, 2, 2);
    draw_line({-20, -40}, {-21, -46}, 4);
    draw_line({-21, -46}, {21, -46}, 4);
    draw_line({21, -46}, {20, -40}, 4);
    draw_line({-20, -40}, {20, -40}, 4);
    // The four lines above close a shape in colour 4 around this point; a gap would let the fill
    // spill out.
    flood_fill({0, -43}, 4, 4);
    fill_box({-15, -47}, {-13, -49.5}, 8);
    fill_box({15, -47}, {13, -49.5}, 8);
    fill_box({-15, -46.3f}, {-13, -47}, 6);
    fill_box({15, -46.3f}, {13, -47}, 6);

    // The signal, with its middle lamp lit.
    draw_box({30, 40}, {35, 25}, 15);
    draw_circle({32.5, 37}, 1, 15);
    draw_circle({32.5, 32}, 1, 2);
    draw_circle({32.5, 27}, 1, 15);
    flood_fill({32.5, 32}, 2, 2);
    draw_line({32, 25}, {32, -50});
    draw_line({33, 25}, {33, -50});

    animate_signal();
}

void animate_signal() {
    set_graphics_mode();
    set_world_window(-50, 50, 50, -50);
    draw_box({30, 40}, {35, 25}, 15);
    draw_line({32, 25}, {32, -50}, 15);
    draw_line({33, 25}, {33, -50}, 15);
    for (;;) {
        draw_circle({32.5, 37}, 1, 15);
        // Outlined in 15, the border colour that the fills below stop at.
        draw_circle({32.5, 32}, 1, 15);
        draw_circle({32.5, 27}, 1, 15);
        flood_fill({32.5, 27}, 4, 15);
        wait_seconds_or_key(1);
        // Filling with 0 puts the lamp out and keeps its outline for the next round.
        flood_fill({32.5, 27}, 0, 15);
        flood_fill({32.5, 37}, 14, 15);
        wait_seconds_or_key(1);
        flood_fill({32.5, 37}, 0, 15);
        flood_fill({32.5, 32}, 2, 15);
        wait_seconds_or_key(1);
        flood_fill({32.5, 32}, 0, 15);
        // Read once a round, after all three waits; a key other than space leaves the loop
        // running.
        if (poll_key() == std::string(1, key_space)) return;
    }
}
