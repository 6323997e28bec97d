#pragma once

#include "platform/backend.h"
#include "platform/window/sdl_backend.h"

#include <memory>
#include <string>

// Loads the window module and opens the window with it. Without the module or a display returns
// nothing, with the reason in `error`.
std::unique_ptr<backend> open_window(const window_settings& settings, std::string& error);
