/*
 * Owns the one display and passes its picture to the backend.
 */
#include "screen/display.h"

namespace {
display current;
}

display& the_display() {
    return current;
}

void attach_display(backend& platform) {
    current = display{};
    current.platform = &platform;
    current.changed.add_all();
}

// The changed rows and typed text are emptied after the call to `show`.
void show_if_changed() {
    if (!current.dirty) return;
    current.dirty = false;
    current.platform->show(current.pixels, current.changed);
    current.changed.clear();
    current.typed.clear();
}
