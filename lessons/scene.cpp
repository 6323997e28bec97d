#include "lessons/scene.h"

#include "lessons/problem.h"

void draw_hill_and_plain() {
    const float top = -45 + current_problem().hill;
    draw_line({-50, top}, {-25, top}, 2);
    draw_line({-25, top}, {-25, -45}, 2);
    draw_line({-25, -45}, {50, -45}, 2);
}

void draw_cannon() {
    const world_point centre{-30, -45 + current_problem().hill};
    draw_circle(centre, 1, 5);
    // The seed lies on the green hill top, which is no border for the magenta fill.
    flood_fill(centre, 5, 5);
}

void fill_target(float left, int colour) {
    fill_box({left, -42}, {float(left + double(target_length)), -44.5}, colour);
}

void draw_target_at_start() {
    fill_target(-30 + current_problem().distance, 3);
}
