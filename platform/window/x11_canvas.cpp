#include "platform/window/x11_canvas.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdlib>

namespace {

// SDL's window surface on X syncs with the server after every update (XSync in its
// X11_UpdateWindowFramebuffer), so each frame waited for a reply: a second wake-up a frame and
// the reads around it. Here the changed parts are put with XPutImage, which copies them into the
// request, and only flushed: a frame is one write, and nothing waits for the server. Filled parts
// of a new frame go as fills, which cost the server no pixels to read.
class x11_canvas final : public window_canvas {
  public:
    x11_canvas(SDL_Window* w, const x11_connection& x, GC gc, int depth)
        : window(w), display(x.display), xwindow(x.window), gc(gc), depth(depth) {}

    ~x11_canvas() override {
        XFreeGC(display, gc);
        std::free(memory);
    }

    bool begin(pixels& frame, bool& renewed) override {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w <= 0 || h <= 0) return false;
        renewed = !memory || w != image.width || h != image.height;
        if (renewed && !allocate(w, h)) return false;
        frame = current();
        fills.clear();
        return true;
    }

    void fill(const screen_rect& part, std::uint32_t colour) override {
        if (!untouched || (colour & 0xFFFFFF) != 0) {
            fill_pixels(current(), part, colour);
            untouched = false;
        }
        fills.push_back({part, colour});
    }

    void send(const std::vector<screen_rect>& drawn, bool whole) override {
        if (whole) {
            put({0, 0, image.width, image.height});
        } else {
            for (const auto& [part, colour] : fills) {
                XSetForeground(display, gc, colour & 0xFFFFFF);
                XFillRectangle(display, xwindow, gc, part.x, part.y, unsigned(part.w),
                               unsigned(part.h));
            }
            for (const screen_rect& part : drawn) put(part);
        }
        fills.clear();
        untouched = false;
        XFlush(display);
    }

    void send_again() override {
        if (!memory) return;
        put({0, 0, image.width, image.height});
        XFlush(display);
    }

  private:
    pixels current() { return {memory, image.width, image.width, image.height}; }

    bool allocate(int w, int h) {
        std::free(memory);
        // Zero, and so black, from the system without a write, which a fresh frame that is
        // black where it is not drawn then leaves untouched.
        memory = static_cast<std::uint32_t*>(std::calloc(std::size_t(w) * std::size_t(h), 4));
        image = XImage{};
        if (!memory) return false;
        untouched = true;
        image.width = w;
        image.height = h;
        image.format = ZPixmap;
        image.data = reinterpret_cast<char*>(memory);
        // The pixels in this machine's order; Xlib swaps them for a server of the other.
        image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
        image.bitmap_bit_order = image.byte_order;
        image.bitmap_unit = 32;
        image.bitmap_pad = 32;
        image.depth = depth;
        image.bytes_per_line = w * 4;
        image.bits_per_pixel = 32;
        image.red_mask = 0xFF0000;
        image.green_mask = 0x00FF00;
        image.blue_mask = 0x0000FF;
        if (XInitImage(&image) != 0) return true;
        std::free(memory);
        memory = nullptr;
        image = XImage{};
        return false;
    }

    void put(const screen_rect& part) {
        if (part.w <= 0 || part.h <= 0) return;
        XPutImage(display, xwindow, gc, &image, part.x, part.y, part.x, part.y, unsigned(part.w),
                  unsigned(part.h));
    }

    struct filled {
        screen_rect part;
        std::uint32_t colour;
    };

    SDL_Window* window;
    Display* display;
    Window xwindow;
    GC gc;
    int depth;
    std::uint32_t* memory = nullptr;
    // Whether `memory` is still all zero as it came.
    bool untouched = false;
    XImage image{};
    std::vector<filled> fills;
};

// Whether the server's pixels of `depth` are 32 bits, as the picture's.
bool whole_words(Display* display, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool found = false;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth) found = formats[i].bits_per_pixel == 32;
    if (formats) XFree(formats);
    return found;
}

} // namespace

std::unique_ptr<window_canvas> open_x11_canvas(SDL_Window* window, const x11_connection& x) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(x.display, x.window, &attributes)) return nullptr;
    const Visual* visual = attributes.visual;
    // SDL takes a DirectColor visual where there is one, and gives the window a colormap of
    // straight ramps, so that its pixels mean what they mean in TrueColor.
    if (attributes.depth != 24 || !visual ||
        (visual->c_class != TrueColor && visual->c_class != DirectColor) ||
        visual->red_mask != 0xFF0000 || visual->green_mask != 0x00FF00 ||
        visual->blue_mask != 0x0000FF || !whole_words(x.display, attributes.depth))
        return nullptr;
    XGCValues values{};
    values.graphics_exposures = False;
    const GC gc = XCreateGC(x.display, x.window, GCGraphicsExposures, &values);
    if (!gc) return nullptr;
    return std::make_unique<x11_canvas>(window, x, gc, attributes.depth);
}
