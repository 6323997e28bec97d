// The floor for the window: the least a plain Xlib client does for the same work, which
// window_bench.py runs beside the program and watches the same way, through DAMAGE and /proc.
//
//   x_floor flight|keys WIDTH HEIGHT [--fullscreen]
//
// Both open a window of the size given, put a whole picture into it (every pixel, as the
// program's first picture), and then
// - flight: change three small boxes 60 times a second, as large and as near each other as the
//   shell's point and the target's two edges in a frame of the lesson's flight, flushing and
//   sleeping on the connection until the next frame, as a plain client does;
// - keys: sleep on the connection and change two menu lines on every key press.
// They run until a signal ends them, the window with them. --fullscreen asks the window manager for
// the screen.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr long second_ns = 1000000000L;
constexpr long frame_ns = second_ns / 60;

struct rect {
    int x, y, w, h;
};

long now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * second_ns + t.tv_nsec;
}

class floor_window {
  public:
    floor_window(Display* display, int width, int height, bool fullscreen)
        : display(display), width(width), height(height),
          pixels(std::size_t(width) * std::size_t(height), 0x000000AAu) {
        const int screen = DefaultScreen(display);
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, unsigned(width),
                                     unsigned(height), 0, BlackPixel(display, screen),
                                     BlackPixel(display, screen));
        XSelectInput(display, window, StructureNotifyMask | ExposureMask | KeyPressMask);
        // A tool finds the window by its process, as it finds the program's.
        const long pid = getpid();
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL,
                        32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
        if (fullscreen) {
            Atom state = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
            XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM,
                            32, PropModeReplace, reinterpret_cast<unsigned char*>(&state), 1);
        }
        gc = XCreateGC(display, window, 0, nullptr);
        image = XCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0,
                             reinterpret_cast<char*>(pixels.data()), unsigned(width),
                             unsigned(height), 32, 0);
        XMapWindow(display, window);
        for (XEvent event;;) {
            XNextEvent(display, &event);
            if (event.type == MapNotify) break;
        }
        put({0, 0, width, height});
        XFlush(display);
    }

    // Colours a part of the picture and sends it.
    void change(rect r, std::uint32_t colour) {
        r.w = std::min(r.w, width - r.x);
        r.h = std::min(r.h, height - r.y);
        if (r.w <= 0 || r.h <= 0) return;
        for (int y = r.y; y < r.y + r.h; ++y)
            std::fill_n(&pixels[std::size_t(y) * std::size_t(width) + std::size_t(r.x)],
                        std::size_t(r.w), colour);
        put(r);
    }

    // Hands what was drawn to the X server without waiting for it.
    void flush() { XFlush(display); }

    // Handles the events that have come, without waiting; tells whether a key was pressed.
    bool take_events() {
        bool key = false;
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == Expose)
                put({event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height});
            else if (event.type == KeyPress)
                key = true;
        }
        // What an exposure put back is not left waiting for the next frame or key.
        flush();
        return key;
    }

    // Sleeps until something comes from the X server or the time (on CLOCK_MONOTONIC) is
    // reached, -1 for ever; tells whether there are events to take. Events Xlib has already
    // read need no sleep; otherwise the connection is only read once it has something.
    bool sleep_until(long deadline_ns) const {
        if (XEventsQueued(display, QueuedAlready) > 0) return true;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        if (deadline_ns < 0) return poll(&connection, 1, -1) > 0;
        const long left = std::max(0L, deadline_ns - now_ns());
        const timespec timeout{left / second_ns, left % second_ns};
        return ppoll(&connection, 1, &timeout, nullptr) > 0;
    }

  private:
    void put(rect r) {
        XPutImage(display, window, gc, image, r.x, r.y, r.x, r.y, unsigned(r.w), unsigned(r.h));
    }

    Display* display;
    int width, height;
    std::vector<std::uint32_t> pixels;
    Window window;
    GC gc;
    XImage* image;
};

// A frame of the lesson's flight, as the X server's DAMAGE reports show it in a window of
// 1280 × 960: the shell's new point, about 5 × 4 pixels where it is drawn enlarged, and the
// target moved on by a pixel, which changes its two edges, each about 3 × 28, 34 pixels apart,
// some 150 pixels to the shell's side: 188 pixels in all.
[[noreturn]] void fly(floor_window& window) {
    long next = now_ns();
    for (long frame = 0;; ++frame) {
        const int step = int(frame % 240);
        const std::uint32_t colour = frame % 2 ? 0x00AA00AAu : 0x0000AAAAu;
        window.change({320 + 3 * step, 830 - step / 5, 5, 4}, colour);
        window.change({480 + 2 * step, 880, 3, 28}, colour);
        window.change({514 + 2 * step, 880, 3, 28}, colour);
        window.flush();
        next += frame_ns;
        // A frame that starts late moves the next ones with it, as the program's do.
        if (now_ns() - next > frame_ns) next = now_ns();
        while (now_ns() < next)
            if (window.sleep_until(next)) window.take_events();
    }
}

// A key at the lesson's menu moves the highlight from one line to the next: two lines of
// about 297 × 70 pixels each.
[[noreturn]] void answer_keys(floor_window& window) {
    for (std::uint32_t colour = 0x00AAAAAAu;;) {
        if (!window.sleep_until(-1) || !window.take_events()) continue;
        colour ^= 0x00AAAA00u;
        window.change({511, 178, 297, 70}, colour);
        window.change({511, 252, 297, 70}, colour ^ 0x00AAAA00u);
        window.flush();
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool fullscreen = argc == 5 && std::strcmp(argv[4], "--fullscreen") == 0;
    const int width = argc >= 4 ? std::atoi(argv[2]) : 0,
              height = argc >= 4 ? std::atoi(argv[3]) : 0;
    const bool flight = argc >= 2 && std::strcmp(argv[1], "flight") == 0;
    if (argc < 4 || argc > 5 || (argc == 5 && !fullscreen) || width <= 0 || height <= 0 ||
        (!flight && std::strcmp(argv[1], "keys") != 0)) {
        std::fprintf(stderr, "usage: x_floor flight|keys WIDTH HEIGHT [--fullscreen]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x_floor: cannot open the display\n");
        return 1;
    }
    floor_window window(display, width, height, fullscreen);
    if (flight) fly(window);
    answer_keys(window);
}
