#include "tests/variant_rules.h"

#include <cmath>

namespace {

bool whole_in(float value, int low, int high) {
    return value == std::floor(value) && value >= low && value <= high;
}

// Whether a trial at some speed a pupil can type (to 0.01) shows "промазал" and hits after
// it. The lesson reports a shot at its first verdict, so such a flight would be reported as a
// miss.
bool hits_after_a_miss_word(const problem& p) {
    for (int hundredths = 0; hundredths <= 4000; ++hundredths) {
        const float d = float(float(hundredths / 100.0) / 100.0);
        float t = 0.01f;
        float xt = -30 + p.distance;
        bool missed = false;
        for (;;) {
            const world_point shell = shell_position(p, t);
            xt = xt + d;
            if (trial_hit(shell, xt)) {
                if (missed) return true;
                break;
            }
            missed = missed || ((shell.x < double(xt) - 3 || shell.x > double(xt) + 3) &&
                                shell.y < -42 && shell.y > -44.5);
            if (shell.y < -44.5) break;
            t = t + 0.01f;
        }
    }
    return false;
}

} // namespace

bool demonstration_hits(const problem& p) {
    const float d = demonstration_step(p);
    float t = 0.01f;
    float tx = -30 + p.distance;
    for (;;) {
        const world_point shell = shell_position(p, t);
        tx = tx + d;
        if (shell.y < -42) return trial_hit(shell, tx);
        t = t + 0.01f;
    }
}

std::vector<std::string> variant_faults(const problem& p) {
    std::vector<std::string> faults;
    // One digit for H and two for V0 and S, as the given data on the screens print them.
    if (!whole_in(p.hill, 3, 9)) faults.push_back("H is not a whole 3 to 9 m");
    if (!whole_in(p.speed, 15, 25)) faults.push_back("V0 is not a whole 15 to 25 m/s");
    if (p.angle != 30 && p.angle != 45 && p.angle != 60)
        faults.push_back("alpha is not 30, 45, 60");
    if (!whole_in(p.distance, 10, 20)) faults.push_back("S is not a whole 10 to 20 m");
    if (!faults.empty()) return faults;

    const double answer = answer_speed(p);
    if (answer < 2 || answer > 30) faults.push_back("the answer is not 2 to 30 m/s");
    if (!trial_hits(p, float(answer))) faults.push_back("the trial at the answer misses");
    if (!demonstration_hits(p)) faults.push_back("the demonstration's shell misses its target");
    if (hits_after_a_miss_word(p)) faults.push_back("a trial hits after it said it missed");
    // Under the texts of row 10 and the demonstration's stars, which start at the middle.
    if (-45 + compute_solution(p).peak_height >= 0) faults.push_back("the flight rises too high");
    // The trial's clean-up of the landing zone, x from -5 to 20 for the book, stays between the
    // hill's face at -25 and the right-edge mark at 45, and holds the explosion of a hit, whose
    // circles reach 8 m to either side.
    const float shift = landing_shift(p);
    if (-5 + shift <= -25 || 20 + shift >= 45)
        faults.push_back("the landing zone leaves the plain");
    const float hit_x = fly_trial(p, float(answer)).shell.x;
    if (hit_x - 8 < -5 + shift || hit_x + 8 > 20 + shift)
        faults.push_back("the explosion reaches out of the landing zone");
    return faults;
}
