#pragma once

// Asks at row 6 of the brief statement for a target speed until the pupil types one that is
// a number from 0 to 40; rejected entries are blanked without a word.
float read_target_speed();

// The brief statement's row for the code for the teacher, above the highest flight.
inline constexpr int result_code_row = 12;

// Flies one trial shot with the target speed v; returns whether the pupil pressed Esc.
bool run_trial_shot(float v);
