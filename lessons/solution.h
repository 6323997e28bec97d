#pragma once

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

// Works the problem from its data, the same way on every call.
solution_quantities compute_solution();
