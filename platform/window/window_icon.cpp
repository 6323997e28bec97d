#include "platform/window/window_icon.h"

#include "platform/palette.h"

#include <cstdint>
#include <vector>

extern const int window_icon_size;
// One EGA colour index a pixel, row by row; 16 is transparent.
extern const unsigned char window_icon_map[];

void set_window_icon(SDL_Window* window) {
    const int size = window_icon_size;
    std::vector<std::uint32_t> pixels(std::size_t(size) * std::size_t(size));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const unsigned colour = window_icon_map[i];
        pixels[i] = colour < 16 ? 0xFF000000 | ega_palette[colour] : 0;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32, size * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    // Without it the window keeps the window manager's generic icon, which is no reason to stop.
    if (!icon) return;
    // SDL keeps a copy of its own.
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
