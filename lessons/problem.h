#pragma once

#include "screen/graphics.h"

#include <string>
#include <vector>

// The problem's data, the table of variants, and the arithmetic that the lesson's screens and
// the teacher's outputs share, so that none of them can disagree with another.

struct problem {
    int variant;    // 0 is the book's problem, 1..last_variant a variant
    float hill;     // H, m
    float speed;    // V0, m/s
    int angle;      // alpha, degrees: 30, 45 or 60
    float distance; // S, m: from the cannon to the target's near end
};

inline constexpr int last_variant = 99;

// The locomotive's length, m, the same in every problem: the answer is the speed that brings its
// middle to where the shell lands.
inline constexpr float target_length = 2.5f;

// The table's row for 1..last_variant; the book's problem for 0 and, so that no number from
// outside ever reads beyond the table, for anything else (callers refuse those with a message).
problem variant_problem(int variant);
// The problem every screen shows from now on; the book's until a variant is chosen.
void choose_variant(int variant);
const problem& current_problem();

// Where the shell is after t seconds of flight, fired from the cannon's centre, with
// g = 10 m/s^2. The cannon stands at x = -30 on the hill top, the plain lies at y = -45.
world_point shell_position(const problem& p, float t);

// The quantities the solution screen works out, each stored in single precision.
struct solution_quantities {
    float rise;        // the shell's climb above the hilltop, m
    float peak_height; // its highest point above the plain, m
    float flight_time; // s
    float near_path;   // what the target's near end must cover before the shell lands, m
    float far_path;    // the same for its far end, m
    float near_speed;  // m/s
    float far_speed;   // m/s
    float answer;      // m/s
};
solution_quantities compute_solution(const problem& p);

// The same steps as a pupil works them on paper, for the teacher's key: in full precision,
// each rounded to 0.01 only when written down, a half up.
struct paper_quantities {
    double peak_height; // h, the shell's highest point above the plain, m
    double flight_time; // t, s
    double middle_path; // the way the locomotive's middle goes while the shell flies, m
};
paper_quantities work_on_paper(const problem& p);

// "вариант 17": which variant the statement screens show.
std::string variant_caption(const problem& p);
// One of the data, a whole number, as the screens print it: "20".
std::string datum_text(float value);
// The locomotive's length as the screens print it: "2.5".
std::string length_text();

// Whole metres by which the shell lands right of the book's landing point: the trial's
// clean-up of the landing zone moves with it.
float landing_shift(const problem& p);

// The answer as the solution screen shows it, m/s, rounded to 0.01.
double answer_speed(const problem& p);

// How far the demonstration's target moves in a step of 0.01 s: at the answer's speed, as a
// trial at the answer would move it; the book's own demonstration keeps its round 10 m/s.
float demonstration_step(const problem& p);

// How the trial shot at a target speed v ends, flown step by step without drawing: whether it
// hits, and the shell in the step that decides it (the hit, or the first step below the target's
// bottom on the way down).
struct trial_end {
    bool hit;
    world_point shell;
};
trial_end fly_trial(const problem& p, float v);

// The shell's steps in a trial, up to the first below the target's bottom on the way down, and
// where the target starts: the same for every target speed, so that a search over many speeds
// flies the shell once.
struct trial_path {
    std::vector<world_point> shell;
    float target_start;
};
trial_path make_trial_path(const problem& p);
// The same trial as fly_trial's, at the target speed v, along a path made for its problem.
trial_end fly_trial(const trial_path& path, float v);

// The trial shot's own judgement of a target speed v.
bool trial_hits(const problem& p, float v);

// Whether the shell at this step is in the target whose left edge is at target_left: the trial
// shot's test, shared with trial_hits.
bool trial_hit(world_point shell, float target_left);
