#pragma once

#include "platform/window/window_canvas.h"
#include "platform/window/x11_connection.h"

#include <SDL.h>

#include <memory>

// Puts the window's pixels to the X server through SDL's own connection, or returns none when
// the window's visual does not take them as they are (24-bit colour, 32 bits a pixel).
std::unique_ptr<window_canvas> open_x11_canvas(SDL_Window* window, const x11_connection& x);
