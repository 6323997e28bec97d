// The floor for the window's flight: the least an X client can do to change what a flight's
// frame changes, two small boxes 60 times a second in a 1280 × 960 window, with plain Xlib.
// window_bench.py runs it beside the program and counts its CPU, the X server's and its
// wake-ups the same way.
//
//   x_floor SECONDS

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int width = 1280, height = 960;
constexpr long frame_ns = 1000000000L / 60;

struct box {
    int w, h;
};

void advance(timespec& t, long ns) {
    t.tv_nsec += ns;
    while (t.tv_nsec >= 1000000000L) {
        t.tv_nsec -= 1000000000L;
        ++t.tv_sec;
    }
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x_floor: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 0,
                            BlackPixel(display, screen), BlackPixel(display, screen));
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == MapNotify) break;
    }
    const GC gc = XCreateGC(display, window, 0, nullptr);
    // As many pixels as the lesson's flight changes a frame: the shell's new point and the
    // target moved by a pixel, both enlarged and blended at the edges.
    const box shell{10, 9}, target{40, 21};
    std::vector<std::uint32_t> pixels(std::size_t(target.w) * std::size_t(target.h));
    XImage* image = XCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0,
                                 reinterpret_cast<char*>(pixels.data()), unsigned(target.w),
                                 unsigned(target.h), 32, 0);
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    const long frames = long(seconds * 60);
    for (long frame = 0; frame < frames; ++frame) {
        for (std::uint32_t& p : pixels) p = frame % 2 ? 0x00AA00AAu : 0x0000AAAAu;
        const int x = int(frame % 600);
        XPutImage(display, window, gc, image, 0, 0, 100 + x, 100 + x / 2, unsigned(shell.w),
                  unsigned(shell.h));
        XPutImage(display, window, gc, image, 0, 0, 600 + x, 800, unsigned(target.w),
                  unsigned(target.h));
        XSync(display, False);
        advance(next, frame_ns);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    image->data = nullptr;
    XDestroyImage(image);
    XFreeGC(display, gc);
    XCloseDisplay(display);
    return 0;
}
