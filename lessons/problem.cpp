#include "lessons/problem.h"

#include "lessons/variants.h"
#include "screen/text.h"

#include <cmath>
#include <string>

namespace {

problem chosen = variant_problem(0);

// sin and cos of the three angles are each the root of a whole number over 2; written so, the
// book's 30 degrees gives the very same double values as its own sqrt(3) / 2 and 1 / 2.
double sine_square_times_4(int angle) {
    return angle == 30 ? 1 : angle == 45 ? 2 : 3;
}
double cosine_square_times_4(int angle) {
    return 4 - sine_square_times_4(angle);
}

} // namespace

problem variant_problem(int variant) {
    if (variant < 1 || variant > last_variant) return {0, 5, 20, 30, 15};
    const variant_data& row = variant_table[variant - 1];
    return {variant, row.hill, row.speed, row.angle, row.distance};
}

void choose_variant(int variant) {
    chosen = variant_problem(variant);
}

const problem& current_problem() {
    return chosen;
}

// Worked in double and only then rounded to single precision, so that every screen sees the
// shell on the same pixels and the hit tests meet the same values.
world_point shell_position(const problem& p, float t) {
    const double cos_root = std::sqrt(cosine_square_times_4(p.angle));
    const double sin_root = std::sqrt(sine_square_times_4(p.angle));
    const double x = cos_root * p.speed * t / 2 + (-30);
    const double y = (sin_root * p.speed * t / 2) - (double(t) * t * 10 / 2) + (-45 + p.hill);
    return {float(x), float(y)};
}

// Each quantity is rounded to single precision only when it is stored; the expressions that make
// it are worked in double.
solution_quantities compute_solution(const problem& p) {
    const double sin_square = sine_square_times_4(p.angle) / 4;
    const double sin = std::sqrt(sine_square_times_4(p.angle)) / 2;
    const double cos_root = std::sqrt(cosine_square_times_4(p.angle));
    // sin * cos as the root of a whole number over 4
    const double sin_cos_root =
        std::sqrt(sine_square_times_4(p.angle) * cosine_square_times_4(p.angle));
    // A float's square is exact in a double, as pow's would be, without pow's 2 KB in the page.
    const double speed_square = double(p.speed) * p.speed;
    const double rise_path = speed_square * sin_cos_root * 0.5 / 20;
    solution_quantities q;
    q.rise = speed_square * sin_square / 20;
    q.peak_height = double(p.hill) + q.rise;
    const double fall_time = std::sqrt(double(q.peak_height) * 2 / 10);
    q.flight_time = p.speed * sin / 10 + fall_time;
    q.near_path = rise_path + ((cos_root * fall_time * p.speed / 2) + (-double(p.distance)));
    q.far_path = rise_path +
                 ((cos_root * fall_time * p.speed / 2) + (-(double(p.distance) + target_length)));
    q.near_speed = double(q.near_path) / q.flight_time;
    q.far_speed = double(q.far_path) / q.flight_time;
    q.answer = (double(q.far_speed) + q.near_speed) / 2;
    return q;
}

paper_quantities work_on_paper(const problem& p) {
    // 80 h = 80 H + V0² · 4 sin² α is a whole number, so h is rounded exactly: its many halves
    // go up, as on paper, where a binary fraction could fall just short of them.
    const long h_80 = std::lround(p.hill) * 80 + std::lround(p.speed) * std::lround(p.speed) *
                                                     long(sine_square_times_4(p.angle));
    const double h = double(h_80) / 80;
    const double sin = std::sqrt(sine_square_times_4(p.angle)) / 2;
    const double cos = std::sqrt(cosine_square_times_4(p.angle)) / 2;
    const double t = p.speed * sin / 10 + std::sqrt(h * 2 / 10);
    const double path = p.speed * cos * t - p.distance - target_length / 2.0;
    const auto written = [](double value) { return std::floor(value * 100 + 0.5) / 100; };
    return {double((h_80 * 100 + 40) / 80) / 100, written(t), written(path)};
}

std::string variant_caption(const problem& p) {
    return "вариант " + std::to_string(p.variant);
}

std::string datum_text(float value) {
    return std::to_string(int(value));
}

std::string length_text() {
    const int tenths = int(std::lround(target_length * 10));
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

float landing_shift(const problem& p) {
    const auto landing = [](const problem& q) {
        return compute_solution(q).near_path + q.distance;
    };
    return std::round(landing(p) - landing(variant_problem(0)));
}

double answer_speed(const problem& p) {
    return picture_value("##.##", compute_solution(p).answer);
}

float demonstration_step(const problem& p) {
    if (p.variant == 0) return 0.1f;
    return float(float(answer_speed(p)) / 100.0);
}

trial_path make_trial_path(const problem& p) {
    trial_path path{{}, -30 + p.distance};
    // Below the target's bottom on the way down, the shell can meet it no more.
    for (float t = 0.01f;; t = t + 0.01f) {
        path.shell.push_back(shell_position(p, t));
        if (path.shell.back().y < -44.5) return path;
    }
}

trial_end fly_trial(const trial_path& path, float v) {
    const float d = float(v / 100.0);
    float xt = path.target_start;
    for (const world_point shell : path.shell) {
        xt = xt + d;
        if (trial_hit(shell, xt)) return {true, shell};
    }
    return {false, path.shell.back()};
}

trial_end fly_trial(const problem& p, float v) {
    return fly_trial(make_trial_path(p), v);
}

bool trial_hits(const problem& p, float v) {
    return fly_trial(p, v).hit;
}

bool trial_hit(world_point shell, float target_left) {
    // The box widened by 0.2 m on either side, its bounds in double and never rounded.
    return double(target_left) - 0.2 <= shell.x && shell.x <= double(target_left) + 2.7 &&
           shell.y <= -42 && shell.y >= -44.5;
}
