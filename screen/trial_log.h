#pragma once

#include <string>
#include <string_view>

// The trial shots of this run of the lesson, each as the pupil typed its speed and as the
// trial judged it, for a program that passes them on, such as the page inside a learning
// platform. The lessons only add to it; nothing here draws or reaches a backend.
struct trial_shot_entry {
    std::string typed;
    bool hit = false;
};

// The entry just accepted as the next trial shot's speed.
void log_trial_speed(std::string_view typed);
// How the trial shot with that speed ended: a hit, or a flight left without one.
void log_trial_result(bool hit);
