/*
 * Borrows the X11 display and window from SDL, which keeps owning them, and reports on that
 * connection.
 */
#include "platform/window/x11_connection.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

std::optional<x11_connection> x11_connection::of(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version first and fails the query if it is unset.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return x11_connection{info.info.x11.display, info.info.x11.window};
}

int x11_connection::fd() const {
    return ConnectionNumber(display);
}

bool x11_connection::events_queued() const {
    // QueuedAlready also sends no buffered requests.
    return XEventsQueued(display, QueuedAlready) > 0;
}
