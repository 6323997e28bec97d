#include "lessons/glyphs.h"

#include "screen/description.h"
#include "screen/graphics.h"

// Every glyph selects the mode and the window again; with the mode already in force that keeps
// the screen, the colours and the text cursor, so the caller's text goes on where it stopped.

void draw_alpha_glyph(float x, float y) {
    set_graphics_mode();
    set_world_window(-50, 50, 50, -50);
    draw_circle({x, y}, 0.5);
    draw_line({x + 0.5f, y}, {x + 1, y - 1});
    draw_line({x + 0.5f, y}, {x + 1, y + 1});
    describe_symbol({x, y}, U'α');
}

void draw_v_glyph(float x, float y) {
    set_graphics_mode();
    set_world_window(-50, 50, 50, -50);
    // The point puts the pen on the anchor; the path repaints it in its own yellow.
    plot_point({x, y});
    draw_pen_path("c14 rdddrdddrdddrdrrruuruuuruuuruur");
    // The path runs 12 pixels right and 10 down from the anchor: its cell is the middle's.
    describe_symbol({x + 1, y - 1.5f}, U'V');
}

void draw_oval_glyph(float x, float y) {
    set_graphics_mode();
    set_world_window(-50, 50, 50, -50);
    draw_circle({x, y}, 0.5, 14, 2.0);
    // The oval is the zero under a V.
    describe_symbol({x, y}, U'0');
}

void draw_two_glyph(float x, float y) {
    set_graphics_mode();
    set_world_window(-50, 50, 50, -50);
    // The path has no colour of its own and keeps the foreground colour of the point.
    plot_point({x, y});
    draw_pen_path("rurrdrddlddlldrrrrr");
    describe_symbol({x, y}, U'²');
}

void draw_root_sign(float x, float y) {
    set_graphics_mode();
    set_world_window(-50, 50, 50, -50);
    draw_line({x - 1, y + 5}, {x, y});
    draw_line({x, y}, {x, y + 11});
    draw_line({x, y + 11}, {x + 6, y + 11});
    describe_symbol({x, y + 5.5f}, U'√');
    // The fraction bar under the first radicand of the solution, wherever this radical stands.
    draw_line({-29, 24}, {-25, 24});
}
