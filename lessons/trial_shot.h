#pragma once

// Flies one trial shot with the target speed v; returns whether the pupil pressed Esc.
bool run_trial_shot(float v);
