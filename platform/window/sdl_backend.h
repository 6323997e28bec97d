#pragma once

#include "platform/backend.h"

#include <memory>
#include <string>

// Opens the lesson's window. Without a display returns nothing, with the reason in `error`.
std::unique_ptr<backend> open_sdl_window(bool fullscreen, std::string& error);
