#pragma once

#include "platform/backend.h"
#include "platform/window/sdl_backend.h"

#include <string>

// The one entry of the window module: opens the window, or returns null with the reason in
// `error`. The caller owns the backend.
extern "C" backend* ballistics_open_window(const window_settings* settings, std::string* error);
using open_window_entry = decltype(&ballistics_open_window);
inline constexpr const char* window_module_name = "ballistics-window.so";
inline constexpr const char* window_module_entry = "ballistics_open_window";
