#pragma once

// Waits for the next 10 ms step of an animation. Steps are counted from fixed deadlines, so a
// slow step is made up by the next ones and a flight keeps its real length.
void wait_animation_step();

// A pseudo-random number, uniform in [0, 1).
float random_unit();
// Seeds the generator from the seconds since midnight, hundredths included.
void seed_random_from_clock();

// The backend's clock, in seconds.
double clock_seconds();
