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
    // Whether events have come that SDL has not read yet: on the connection, or already in
    // Xlib's queue, where a wait for a reply puts those that come before it.
    bool events_waiting() const;
};
