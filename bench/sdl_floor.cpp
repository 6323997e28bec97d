// The floor for the window's start: the least an SDL 2 program does to open a window as the
// program does (SDL's own window surface in software on X11, of the same size) and show one
// picture in it, every pixel filled. window_bench.py times it from the start of the process
// to that picture on the X server, beside the program, and counts its CPU while it then waits
// for events and its memory, as a floor for the program's idle scenes.
//
//   sdl_floor WIDTH HEIGHT [--fullscreen]
//
// It runs until SIGTERM or the window is closed.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The whole surface in one colour that is not black, and the window shown it.
bool show_picture(SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return false;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0xAA));
    return SDL_UpdateWindowSurface(window) == 0;
}

} // namespace

int main(int argc, char** argv) {
    const bool fullscreen = argc == 4 && std::strcmp(argv[3], "--fullscreen") == 0;
    const int width = argc >= 3 ? std::atoi(argv[1]) : 0,
              height = argc >= 3 ? std::atoi(argv[2]) : 0;
    if (argc < 3 || argc > 4 || (argc == 4 && !fullscreen) || width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: sdl_floor WIDTH HEIGHT [--fullscreen]\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("sdl_floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window || !show_picture(window)) {
        std::fprintf(stderr, "sdl_floor: %s\n", SDL_GetError());
        return 1;
    }
    // SDL turns SIGTERM into a quit event.
    for (SDL_Event event; SDL_WaitEvent(&event) && event.type != SDL_QUIT;) {
        if (event.type != SDL_WINDOWEVENT) continue;
        // A new size is a new surface; an exposed window only needs the picture sent again.
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            show_picture(window);
        else if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
            SDL_UpdateWindowSurface(window);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
