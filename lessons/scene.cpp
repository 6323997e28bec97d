#include "lessons/scene.h"

#include <cmath>

void draw_hill_and_plain() {
    draw_line({-50, -40}, {-25, -40}, 2);
    draw_line({-25, -40}, {-25, -45}, 2);
    draw_line({-25, -45}, {50, -45}, 2);
}

void draw_cannon() {
    draw_circle({-30, -40}, 1, 5);
    // The seed lies on the green hill top, which is no border for the magenta fill.
    flood_fill({-30, -40}, 5, 5);
}

void fill_target(float left, int colour) {
    fill_box({left, -42}, {float(left + 2.5), -44.5}, colour);
}
