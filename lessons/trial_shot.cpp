#include "lessons/trial_shot.h"

#include "lessons/class_work.h"
#include "lessons/problem.h"
#include "lessons/scene.h"
#include "screen/clock.h"
#include "screen/description.h"
#include "screen/graphics.h"
#include "screen/keyboard.h"
#include "screen/text.h"
#include "screen/trial_log.h"

#include <string>

namespace {

// Erasing a target that reaches the right-edge mark takes pixels of it: of its post, and of its
// bar, whose bottom row is the target's top row. The post goes down to the plain.
void redraw_right_edge_mark() {
    fill_box({48, -41}, {50, -45}, 3);
    fill_box({45, -41.9}, {50, -40}, 3);
}

} // namespace

bool run_trial_shot(float v) {
    const std::string space(1, key_space);
    const std::string escape(1, key_escape);
    const problem& p = current_problem();
    // The landing zone, which the ground strip and the clean-up take back, moves with the landing.
    const float shift = landing_shift(p);

    // One step is 0.01 s of flight time.
    const float d = float(v / 100.0);
    float t = 0.01f;
    float xt = -30 + p.distance;
    locate(10, 30);
    print_line("нажмите ПРОБЕЛ(остановка) или ESC(выход в меню) ");
    note_trial_shot(v);

    bool hit = false;
    // The shot goes into the log at its verdict: the hit or the first miss word, which comes at
    // the latest with the shell down past the target's bottom; a flight stopped before either
    // is a miss when it stops.
    bool logged = false;
    auto log_verdict = [&logged](bool hit_now) {
        if (!logged) log_trial_result(hit_now);
        logged = true;
    };
    std::string key;
    world_point shell;
    for (;;) {
        shell = shell_position(p, t);
        plot_point(shell, 4);
        // The ground strip under the landing zone takes back the trace points below the plain.
        fill_box({-5 + shift, -45}, {20 + shift, -50}, 2);
        fill_box({48, -41}, {50, -45}, 3);
        fill_target(xt, 3);
        wait_animation_step();
        fill_target(xt, 0);
        redraw_right_edge_mark();
        xt = xt + d;

        if (trial_hit(shell, xt)) {
            locate(1, 71);
            print_line(std::string(8, ' '));
            locate(1, 71);
            print_line("попал");
            describe_note("снаряд попал в мишень");
            // Circles alternate red and yellow; only the first fill finds a seed that is not
            // already red and paints the inside of the first circle.
            int c = 0;
            float r = 1.0f;
            while (r <= 8.0f) {
                c = c + 1;
                if (c == 2) {
                    c = 0;
                    draw_circle({shell.x, -43}, r, 14);
                } else {
                    draw_circle({shell.x, -43}, r, 4);
                }
                flood_fill({shell.x, -43}, 4, 4);
                r = r + 0.1f;
            }
            hit = true;
            log_verdict(true);
            if (!current_class_work().hit) {
                note_hit();
                print_result_code(result_code_row);
            }
            break;
        }
        // More than 3 m off while level with the target: said again at every such step. A shell
        // that passed level with the target nearer than that, and got no word, is said to have
        // missed once it is down past the target's bottom, where no hit can follow.
        const bool far_off = (shell.x < double(xt) - 3 || shell.x > double(xt) + 3) &&
                             shell.y < -42 && shell.y > -44.5;
        if (far_off || (shell.y < -44.5 && !logged)) {
            locate(1, 71);
            fill_target(xt, 3);
            print_line("промазал");
            describe_note("снаряд пролетел мимо мишени");
            log_verdict(false);
        }
        t = t + 0.01f;
        key = poll_key();
        if (key == space || key == escape) break;
    }
    log_verdict(false);

    // Esc leaves everything as it stands; the menu clears the screen.
    if (key == escape) return true;
    locate(10, 30);
    print_line(std::string(50, ' '));
    if (hit) {
        locate(10, 30);
        print_line("нажмите ПРОБЕЛ(продолжение) или ESC(выход в меню) ");
        do key = poll_key();
        while (key != space && key != escape);
        if (key == escape) return true;
        locate(10, 30);
        print_line(std::string(50, ' '));
    }

    // Clean-up for the next speed. The erasing pass starts at 0.1 s, so the trace points of the
    // first nine steps stay on and beside the cannon.
    fill_target(xt, 0);
    redraw_right_edge_mark();
    for (float u = 0.1f; u <= 10; u = u + 0.01f) {
        erase_point(shell_position(p, u));
        fill_box({-5 + shift, -44.9}, {20 + shift, -30}, 0);
        fill_box({-5 + shift, -45}, {20 + shift, -50}, 2);
        flood_fill({40, -46}, 2, 2);
    }
    locate(1, 71);
    print_line(std::string(9, ' '));
    describe_note("");
    locate(6, 65);
    print_line(std::string(16, ' '));
    return false;
}
