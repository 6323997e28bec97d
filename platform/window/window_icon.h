#pragma once

#include <SDL.h>

// Gives the window the locomotive of the menu entry, for taskbars and window switchers that show
// the window's own icon.
void set_window_icon(SDL_Window* window);
