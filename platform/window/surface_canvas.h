#pragma once

#include "platform/window/window_canvas.h"

#include <SDL.h>

#include <memory>

// Draws into SDL's window surface and updates the window through SDL, on any window system.
std::unique_ptr<window_canvas> open_surface_canvas(SDL_Window* window);
