/*
 * Lends SDL's window surface out for drawing one frame at a time. `begin` fetches and locks it,
 * drawing goes into its pixels or a side buffer, and `send` converts, unlocks and updates the
 * window. Each successful `begin` needs its `send`, which alone releases the lock. Fills are
 * remembered in between, so the caller lists only what it drew itself.
 */
#include "platform/window/surface_canvas.h"

#include <utility>

namespace {

// The surface's own pixels when they are 32-bit RGB; for another format the frame is drawn into
// a picture of its own in ARGB and converted into the surface part by part.
class surface_canvas final : public window_canvas {
  public:
    explicit surface_canvas(SDL_Window* w) : window(w) {}

    bool begin(pixels& frame, bool& renewed) override {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        if (!s) return false;
        // The first frame counts as renewed too, as `surface` starts null.
        renewed = s != surface;
        surface = s;
        direct = s->format->format == SDL_PIXELFORMAT_RGB888 ||
                 s->format->format == SDL_PIXELFORMAT_ARGB8888;
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
        if (direct) {
            // SDL's pitch is in bytes, the canvas's in pixels: 2560 bytes make 640.
            current = {static_cast<std::uint32_t*>(s->pixels), s->pitch / 4, s->w, s->h};
        } else {
            // At an unchanged size this keeps the earlier picture, so a frame may draw only its
            // changes.
            converted.resize(std::size_t(s->w) * std::size_t(s->h));
            current = {converted.data(), s->w, s->w, s->h};
        }
        frame = current;
        filled.clear();
        return true;
    }

    void fill(const screen_rect& part, std::uint32_t colour) override {
        fill_pixels(current, part, colour);
        filled.push_back(part);
    }

    void send(const std::vector<screen_rect>& drawn, bool whole) override {
        std::vector<SDL_Rect> rects;
        for (const std::vector<screen_rect>* parts : {&std::as_const(filled), &drawn}) {
            for (const screen_rect& part : *parts) {
                // Converted only now, when all drawing is done, so a part drawn over a fill comes
                // out right in either order.
                convert(part);
                rects.push_back({part.x, part.y, part.w, part.h});
            }
        }
        filled.clear();
        // After the last write to the surface, and before SDL reads it for the window.
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        if (whole)
            SDL_UpdateWindowSurface(window);
        else if (!rects.empty())
            SDL_UpdateWindowSurfaceRects(window, rects.data(), int(rects.size()));
    }

    void send_again() override {
        if (SDL_GetWindowSurface(window)) SDL_UpdateWindowSurface(window);
    }

  private:
    void convert(const screen_rect& part) {
        if (direct || part.w <= 0 || part.h <= 0) return;
        const std::uint32_t* from = current.data + part.y * current.pitch + part.x;
        // Offsets here are in bytes: at 2 bytes per pixel, x = 10 starts 20 bytes into the row.
        char* to = static_cast<char*>(surface->pixels) + part.y * surface->pitch +
                   part.x * surface->format->BytesPerPixel;
        SDL_ConvertPixels(part.w, part.h, SDL_PIXELFORMAT_ARGB8888, from, current.pitch * 4,
                          surface->format->format, to, surface->pitch);
    }

    SDL_Window* window;
    SDL_Surface* surface = nullptr;
    bool direct = false;
    pixels current;
    std::vector<std::uint32_t> converted;
    std::vector<screen_rect> filled;
};

} // namespace

std::unique_ptr<window_canvas> open_surface_canvas(SDL_Window* window) {
    if (!SDL_GetWindowSurface(window)) return nullptr;
    return std::make_unique<surface_canvas>(window);
}
