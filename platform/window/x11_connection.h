#pragma once

#include <SDL.h>

#include <optional>

struct _XDisplay;

// The X server's connection that SDL opened for the window, where every event the window can
// get arrives.
struct x11_connection {
    _XDisplay* display;
    // The window's own X window.
    unsigned long window;

    // None when the window is not on X.
    static std::optional<x11_connection> of(SDL_Window* window);
    int fd() const;
    // Whether Xlib's queue holds events SDL has not read yet, as a wait for a reply puts there
    // those that come before it; without a look at the connection.
    bool events_queued() const;
};
