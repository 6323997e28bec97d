#pragma once

#include <string>
#include <string_view>

// The trial shots of this run of the lesson, each as the pupil typed its speed, the speed the
// trial flew and how the trial judged it, for a program that passes them on, such as the page
// inside a learning platform. A shot is logged the moment its verdict shows, so that a pupil
// who walks away without a key still leaves it. The lessons only add to it; nothing here draws
// or reaches a backend.
struct trial_shot_entry {
    std::string typed;
    float speed = 0;
    bool hit = false;
};

// The entry just accepted as the next trial shot's speed, and the speed it reads as.
void log_trial_speed(std::string_view typed, float speed);
// How the trial shot with that speed ended: a hit, or a miss (the word shown, the shell down
// past the target, or the flight stopped without a hit).
void log_trial_result(bool hit);
