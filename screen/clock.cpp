#include "screen/clock.h"

#include "screen/display.h"

#include <cmath>

namespace {
constexpr double step_seconds = 0.01;
// A step this late starts a new animation rather than catching up with an old one.
constexpr double late_seconds = 0.1;
} // namespace

void wait_animation_step() {
    display& d = the_display();
    backend& platform = *d.platform;
    // The deadline is set before the picture goes out, so showing it is part of the step.
    const double now = platform.now();
    if (now - d.next_step_deadline > late_seconds) d.next_step_deadline = now;
    d.next_step_deadline += step_seconds;
    show_if_changed();
    // A key ends the step's wait, so that the loop reads it at once and the next frame shows
    // what it does rather than the one after. The deadlines stay, so the animation keeps its pace.
    const unsigned long presses = d.keys.presses;
    while (platform.now() < d.next_step_deadline) {
        platform.deliver_keys(d.keys);
        if (d.keys.presses != presses) break;
        platform.wait(d.next_step_deadline);
    }
    // The loop this step paces is animating even where the step changed no pixel (the shell's
    // point on one already red, the target out of the window): its next poll must not sleep
    // until a key.
    d.drawn_since_poll = true;
}

float random_unit() {
    std::uint32_t& state = the_display().random_state;
    state = state * 214013u + 2531011u;
    return float((state >> 8) & 0xFFFFFF) / 16777216.0f;
}

void seed_random_from_clock() {
    const double since_midnight = std::fmod(the_display().platform->now(), 86400.0);
    the_display().random_state = std::uint32_t(std::lround(since_midnight * 100));
}

double clock_seconds() {
    return the_display().platform->now();
}
