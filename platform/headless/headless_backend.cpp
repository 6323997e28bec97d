#include "platform/headless/headless_backend.h"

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
    while (next_key < script.keys.size() && script.keys[next_key].time <= clock &&
           keys.waiting.size() < key_buffer::capacity)
        keys.press(script.keys[next_key++].key);
}

void headless_backend::wait(double deadline) {
    if (next_key < script.keys.size() && script.keys[next_key].time <= clock) return;
    if (deadline == until_key) deadline = clock + idle_poll_seconds;
    if (next_key < script.keys.size()) deadline = std::min(deadline, script.keys[next_key].time);
    advance_to(deadline);
}

void headless_backend::advance_to(double time) {
    if (time >= end_time && next_key == script.keys.size()) {
        clock = end_time;
        throw program_end{0};
    }
    clock = std::max(clock, time);
}
