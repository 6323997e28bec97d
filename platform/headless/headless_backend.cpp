#include "platform/headless/headless_backend.h"

#include "platform/changed_bands.h"

#include <algorithm>

namespace {
// What one poll of an idle keyboard costs on the virtual clock.
constexpr double idle_poll_seconds = 0.001;
} // namespace

headless_backend::headless_backend(key_script s, double settle)
    : script(std::move(s)), end_time(script.length + settle) {}

// A script types faster than anyone could, so its keys wait for room in the buffer rather than
// being dropped there.
void headless_backend::deliver_keys(key_buffer& keys) {
    while (key_due() && keys.waiting.size() < key_buffer::capacity)
        keys.press(script.keys[next_key++].key);
    held_back = key_due();
}

// A due key that found the buffer full is not ready: the clock moves on as if none were due, or a
// program waiting for time to pass would wait for ever.
void headless_backend::wait(double deadline) {
    if (key_due() && !held_back) return;
    if (deadline == until_key) deadline = clock + idle_poll_seconds;
    if (next_key < script.keys.size() && !held_back)
        deadline = std::min(deadline, script.keys[next_key].time);
    advance_to(deadline);
}

bool headless_backend::key_due() const {
    return next_key < script.keys.size() && script.keys[next_key].time <= clock;
}

void headless_backend::advance_to(double time) {
    if (time >= end_time && next_key == script.keys.size()) {
        clock = end_time;
        throw program_end{0};
    }
    clock = std::max(clock, time);
}

// Only what the drawing calls changed is copied.
void headless_backend::show(const framebuffer& pixels, const changed_rows& changed) {
    copy_changes(pixels, shown, changed);
}
