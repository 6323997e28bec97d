#include "lessons/class_work.h"
#include "lessons/lessons.h"
#include "lessons/problem.h"
#include "lessons/scene.h"
#include "screen/clock.h"
#include "screen/graphics.h"
#include "screen/keyboard.h"
#include "screen/text.h"

#include <cmath>
#include <string>

void run_demonstration() {
    const std::string space(1, key_space);

    clear_screen();
    set_graphics_mode();
    set_world_window(-50, 50, 50, -50);
    seed_random_from_clock();

    // The stars take the foreground colour the menu left (yellow); the height is drawn first.
    for (int star = 0; star < 50; ++star) {
        const float a = float(std::floor(double(random_unit()) * 50));
        const float b = float(std::floor(double(random_unit()) * 50));
        plot_point({b, a});
    }

    // The moon's fill paints over the stars inside its circle.
    draw_circle({25, 25}, 2, 7);
    flood_fill({26, 25}, 7, 7);

    draw_hill_and_plain();
    flood_fill({-50, -50}, 2, 2);
    draw_cannon();
    draw_target_at_start();

    locate(1, 1);
    print_line("Для прекращения нажмите ПРОБЕЛ");
    const problem& p = current_problem();
    if (const std::string caption = statement_caption(); !caption.empty()) {
        // Between the prompt and the verdict, for a teacher walking past.
        locate(1, 36);
        print_line(caption);
    }

    float t = 0.01f;
    const float step = demonstration_step(p);
    float tx = -30 + p.distance;
    world_point shell;
    for (;;) {
        shell = shell_position(p, t);
        // The trail stays: the loop never removes a point once drawn.
        plot_point(shell, 9);
        fill_target(tx, 3);
        wait_animation_step();
        fill_target(tx, 0);
        tx = tx + step;
        // Only the height counts: every problem's shot comes down inside its moving target.
        if (shell.y < -42) break;
        t = t + 0.01f;
        if (poll_key() == space) return;
    }

    locate(1, 71);
    set_text_colour(14);
    print_line("попал!");
    set_text_colour(15);
    draw_circle({shell.x, -43}, 3, 14);
    flood_fill({shell.x, -43}, 14, 14);
    flood_fill({shell.x, -45.5}, 14, 14);
    while (poll_key() != space) {
    }
}
