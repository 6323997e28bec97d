#pragma once

#include "platform/backend.h"

#include <memory>
#include <string>

struct window_settings {
    bool fullscreen = false;
    // The picture as tall as a whole multiple of 350 lines rather than the largest 4:3 one.
    bool integer_scale = false;
    // The projector palette from the start; F9 switches between the palettes.
    bool projector = false;
    // The window's name, owned by the program, which may change it while the window is open (a
    // variant chosen in the window); the window follows it. Without one it is the lesson's name.
    const std::string* title = nullptr;
};

// Opens the lesson's window. Without a display returns nothing, with the reason in `error`.
std::unique_ptr<backend> open_sdl_window(const window_settings& settings, std::string& error);
