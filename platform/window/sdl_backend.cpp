#include "platform/window/sdl_backend.h"

#include "platform/changed_bands.h"
#include "platform/cp866.h"
#include "platform/new_picture_file.h"
#include "platform/palette.h"
#include "platform/pictures_folder.h"
#include "platform/printable.h"
#include "platform/sharp_scale.h"
#include "platform/viewport.h"
#include "platform/window/surface_canvas.h"
#include "platform/window/window_canvas.h"
#include "platform/window/window_icon.h"
#include "platform/window/x11_canvas.h"
#include "platform/window/x11_connection.h"

#include <SDL.h>

#include <langinfo.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr double frame_seconds = 1.0 / 60;
// How long the title tells what a key of the window's own did.
constexpr double title_message_seconds = 4;
constexpr const char* lesson_title = "Баллистика";

// Keys that type no text; the others come as text input, in the keyboard's own layout.
bool key_code(const SDL_Keysym& key, key_press& press) {
    static const struct {
        SDL_Keycode sym;
        key_press press;
    } keys[] = {
        {SDLK_RETURN, "\r"},
        {SDLK_KP_ENTER, "\r"},
        {SDLK_ESCAPE, "\x1b"},
        {SDLK_BACKSPACE, "\b"},
        {SDLK_TAB, "\t"},
        {SDLK_UP, extended_key(72)},
        {SDLK_DOWN, extended_key(80)},
        {SDLK_LEFT, extended_key(75)},
        {SDLK_RIGHT, extended_key(77)},
        {SDLK_HOME, extended_key(71)},
        {SDLK_END, extended_key(79)},
        {SDLK_PAGEUP, extended_key(73)},
        {SDLK_PAGEDOWN, extended_key(81)},
        {SDLK_INSERT, extended_key(82)},
        {SDLK_DELETE, extended_key(83)},
    };
    for (const auto& k : keys) {
        if (k.sym != key.sym) continue;
        press = k.press;
        return true;
    }
    if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10) {
        press = extended_key(59 + (key.sym - SDLK_F1));
        return true;
    }
    return false;
}

double seconds_since_midnight() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

// SIGTERM, SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal closed) end the program as
// closing the window does, with status 0 and a picture being saved finished first. A
// thread of their own takes them and posts a quit event, which wakes a wait on the event queue
// at once (a near deadline's wait on the X connection ends by itself within 50 ms); a signal
// handler could post nothing safely, and a flag it set could be missed by a wait that had just
// begun. Blocked before SDL starts, so that no thread of SDL's takes them.
void signals_as_quit_events() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        for (;;) {
            int signal = 0;
            if (sigwait(&set, &signal) != 0) continue;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }).detach();
}

// The window is drawn in software, straight into the window's pixels: the sharp scaling and the
// palette in one pass, and only the part of the picture that changed since the last frame, as
// the drawing calls noted it. That costs little and the same on every machine, needs no graphics
// driver, and keeps the start quick and the process small. On X the pixels go to the server
// through SDL's connection, elsewhere through SDL's window surface.
class sdl_backend final : public backend {
  public:
    sdl_backend(SDL_Window* w, std::optional<x11_connection> x, std::unique_ptr<window_canvas> c,
                const window_settings& settings)
        : window(w), x11(x), canvas(std::move(c)),
          palette(settings.projector ? &projector_palette : &ega_palette),
          whole_multiples(settings.integer_scale), title_asked(settings.title),
          start_counter(SDL_GetPerformanceCounter()), start_of_day(seconds_since_midnight()) {}

    ~sdl_backend() override {
        canvas.reset();
        SDL_DestroyWindow(window);
        SDL_Quit();
    }

    // The picture is only kept here, its changes copied; it is drawn when a frame is due and
    // the program waits, at most 60 times a second however often an animation changes it.
    void show(const framebuffer& pixels, const changed_rows& changed) override {
        copy_changes(pixels, frame, changed);
        unsent.add(changed);
        present_pending = true;
    }

    void deliver_keys(key_buffer& keys) override {
        pump();
        for (auto& key : pending) keys.press(std::move(key));
        pending.clear();
    }

    double now() override {
        return start_of_day + double(SDL_GetPerformanceCounter() - start_counter) /
                                  double(SDL_GetPerformanceFrequency());
    }

    // Sleeps until the deadline or the next frame: a key or the window manager wakes it at once,
    // a signal soon after, and nothing else does. Nothing the program draws is seen before the next
    // frame, so a deadline that comes sooner is met at that frame: an animation's steps are
    // taken together just before the frame that shows them, and the window wakes once a frame
    // rather than at every step as well. The frame is drawn only once the program has caught up
    // and waits for a later deadline, so it shows every step due by then, as it would have if
    // each step had been taken on time.
    void wait(double deadline) override {
        for (;;) {
            pump();
            const double time = now();
            if (!pending.empty() || time >= std::max(deadline, next_frame)) return;
            if (present_pending && time >= next_frame) {
                render();
                // Sending the frame may have brought events into the queue.
                continue;
            }
            double until = present_pending ? next_frame : std::max(deadline, next_frame);
            if (title_message_until > 0) until = std::min(until, title_message_until);
            sleep_until(until, time);
        }
    }

  private:
    // A wait on SDL's queue counts whole milliseconds of its own clock, whose ticks do not
    // fall on the program's, and so wakes up to one early, to sleep the rest out once more. A
    // near deadline is rather waited for on the X connection itself, to the nanosecond: once,
    // at the deadline. A signal's quit event only wakes SDL's own wait, so a far or endless one
    // is left to SDL, up to the last stretch.
    void sleep_until(double until, double time) {
        constexpr double near_seconds = 0.05;
        const double left = until - time;
        if (x11 && left < near_seconds) {
            const long nanoseconds = std::max(0L, std::lround(left * 1e9));
            const timespec timeout{nanoseconds / 1000000000L, nanoseconds % 1000000000L};
            pollfd connection{x11->fd(), POLLIN, 0};
            if (ppoll(&connection, 1, &timeout, nullptr) > 0) connection_readable = true;
            return;
        }
        const double ms = (left - (x11 ? near_seconds / 2 : 0)) * 1000;
        const int timeout = until == until_key ? -1 : int(std::min(std::ceil(ms), double(INT_MAX)));
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, timeout)) handle(event);
        // SDL's wait may have left more on the connection than the one event it gave.
        connection_readable = true;
    }

    // SDL reads the X connection at every pump, and a flight's frame pumped often enough for
    // some twenty reads that found nothing, each with a look at the connection of its own; on X
    // it pumps only once the sleep on the connection has found something there, or Xlib holds
    // events already: the frame's one look at the connection is that sleep. Whatever comes while
    // the program works ends its next sleep at once. SDL's queue, where a signal's quit comes, is
    // looked at every time.
    void pump() {
        if (!x11 || connection_readable || x11->events_queued()) {
            connection_readable = false;
            SDL_PumpEvents();
        }
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            handle(event);
        if (title_message_until > 0 && now() >= title_message_until) {
            SDL_SetWindowTitle(window, title.c_str());
            title_message_until = 0;
        }
        if (title_asked && *title_asked != title) {
            title = *title_asked;
            if (title_message_until == 0) SDL_SetWindowTitle(window, title.c_str());
        }
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
        case SDL_QUIT:
            throw program_end{0};
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                whole = true;
                render();
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                expose();
            }
            break;
        case SDL_KEYDOWN:
            key_down(event.key.keysym, event.key.repeat != 0);
            break;
        case SDL_TEXTINPUT: {
            const std::string_view text = event.text.text;
            for (std::size_t pos = 0; pos < text.size();) {
                const int c = cp866_from_unicode(next_utf8(text, pos));
                if (c >= 32 && c != 127) press(key_press(1, char(c)));
            }
            break;
        }
        default:
            break;
        }
    }

    // A held key repeats for the program, as on a PC, but not for the window's own keys.
    void key_down(const SDL_Keysym& key, bool repeat) {
        const bool alt = key.mod & KMOD_ALT, ctrl = key.mod & KMOD_CTRL;
        if (key.sym == SDLK_F11 || (alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER))) {
            if (!repeat) toggle_fullscreen();
        } else if (key.sym == SDLK_F12) {
            if (!repeat) save_screenshot();
        } else if (key.sym == SDLK_F9) {
            if (!repeat) toggle_palette();
        } else if (ctrl && key.sym == SDLK_c) {
            throw program_end{0};
        } else if (key_press code; key_code(key, code)) {
            press(std::move(code));
        }
    }

    void press(key_press key) {
        if (pending.size() < key_buffer::capacity) pending.push_back(std::move(key));
    }

    void toggle_fullscreen() {
        const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
        whole = true;
        render();
    }

    // The palette changes only how the picture is shown; the program never hears of it.
    void toggle_palette() {
        const bool projector = palette == &ega_palette;
        palette = projector ? &projector_palette : &ega_palette;
        tell_in_title(projector ? "палитра для проектора" : "обычная палитра");
        render();
    }

    // Saves the 4:3 picture, sharp and in the palette shown, under a new name in the pictures
    // folder, never over an existing file, and says in the title where it went or why not.
    void save_screenshot() {
        char stamp[32];
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
        const screen_rect size = picture_file_size(drawn_at);
        const auto pixels = sharp_picture(frame, *palette, size.w, size.h);
        const saved_file saved =
            save_new_picture(pictures_folder(), stamp, pixels.data(), size.w, size.h);
        // The folder comes from outside, and may hold anything a terminal or a title would act on.
        const std::string path = printable(saved.path, 200);
        if (saved.saved) {
            std::fprintf(stderr, "ballistics: saved %s\n", path.c_str());
            tell_in_title("снимок сохранён: " + path);
        } else {
            std::fprintf(stderr, "ballistics: cannot save %s: %s\n", path.c_str(),
                         saved.error.c_str());
            tell_in_title("снимок не сохранён: " + saved.error);
        }
    }

    // For a few seconds; the lesson's picture is never written on.
    void tell_in_title(const std::string& message) {
        SDL_SetWindowTitle(window, (title + " — " + message).c_str());
        title_message_until = now() + title_message_seconds;
    }

    // The window system kept what was drawn; it only has to be sent again.
    void expose() {
        if (present_pending || whole)
            render();
        else
            canvas->send_again();
    }

    void render() {
        // Frames are due every 1/60 s from the start of the last one, so drawing takes none of
        // the interval; one that starts late moves the next ones with it.
        const double start = now();
        next_frame =
            start - next_frame < frame_seconds ? next_frame + frame_seconds : start + frame_seconds;
        window_canvas::pixels pixels;
        bool renewed = false;
        if (!canvas->begin(pixels, renewed)) return;
        const screen_rect target = picture_rect(pixels.w, pixels.h, whole_multiples);
        if (renewed || target != drawn_at || palette != drawn_in) whole = true;
        if (!scaler || scaler->width() != target.w || scaler->height() != target.h)
            scaler.emplace(target.w, target.h);
        if (whole) {
            // The window as if it showed a picture of the background alone, black round it;
            // then only what differs from that is drawn, as in any frame.
            canvas->fill({0, 0, pixels.w, pixels.h}, 0xFF000000);
            canvas->fill(target, 0xFF000000 | (*palette)[0]);
            drawn.fill(0);
            unsent.add_all();
        }
        std::uint32_t* out = pixels.data + target.y * pixels.pitch + target.x;
        std::vector<screen_rect> parts;
        for (const screen_rect& box : differing_boxes(frame, drawn, unsent)) {
            const screen_rect part = scaler->scale_part(frame, *palette, box, out, pixels.pitch);
            parts.push_back({target.x + part.x, target.y + part.y, part.w, part.h});
        }
        unsent.clear();
        // A new window shows nothing yet, and takes the fills as they are; one that shows an
        // earlier picture gets the whole new one at once.
        canvas->send(parts, whole && !renewed);
        drawn_at = target;
        drawn_in = palette;
        whole = false;
        present_pending = false;
    }

    SDL_Window* window;
    std::optional<x11_connection> x11;
    // Whether the X connection has had something to read since SDL last read it; at first it
    // may hold the window's first events.
    bool connection_readable = true;
    std::unique_ptr<window_canvas> canvas;
    // The colours the picture is shown in.
    const std::uint32_t (*palette)[16];
    // Whether the picture is kept to whole multiples of its 350 lines.
    bool whole_multiples;
    // When the title goes back to the program's name; 0 while it shows nothing else.
    double title_message_until = 0;
    const std::string* title_asked;
    std::string title = lesson_title;
    framebuffer frame{};
    // Where `frame` has changed since the last frame was drawn.
    changed_rows unsent;
    // What the window shows, where and in which colours, so that a frame redraws only changes.
    framebuffer drawn{};
    screen_rect drawn_at{};
    const std::uint32_t (*drawn_in)[16] = nullptr;
    // The window must be drawn whole: at first, and after a change of size or mode.
    bool whole = true;
    std::optional<sharp_scaler> scaler;
    std::deque<key_press> pending;
    // True from the start, so the window is black before the first picture comes.
    bool present_pending = true;
    double next_frame = -1;
    std::uint64_t start_counter;
    double start_of_day;
};

// The largest 4:3 picture that fits the desktop beside its title bar.
screen_rect first_window_size(bool whole_multiples) {
    SDL_Rect usable{0, 0, 640, 480};
    SDL_GetDisplayUsableBounds(0, &usable);
    constexpr int decorations = 40;
    const screen_rect fit =
        picture_rect(usable.w, std::max(usable.h - decorations, 1), whole_multiples);
    return {0, 0, std::max(fit.w, 1), std::max(fit.h, 1)};
}

} // namespace

// The hint's name is SDL's since 2.0.22; the older versions the package also runs on ignore it
// and read only the environment variable of the same name.
#ifndef SDL_HINT_VIDEODRIVER
#define SDL_HINT_VIDEODRIVER "SDL_VIDEODRIVER"
#endif

std::unique_ptr<backend> open_sdl_window(const window_settings& settings, std::string& error) {
    const bool fullscreen = settings.fullscreen;
    // SDL's X11 driver passes later titles through the character locale, and one that is not
    // UTF-8 (as the C locale a program starts in) leaves the title the window manager shows
    // unchanged.
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    const bool driver_chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    // With no Wayland session to find, SDL's Wayland driver would only make libwayland complain
    // on stderr before the program could say what is wrong.
    if (!driver_chosen && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("WAYLAND_SOCKET") &&
        !std::getenv("XDG_RUNTIME_DIR"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    signals_as_quit_events();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = "cannot open a display (" + printable(SDL_GetError(), 200) +
                "); use --headless to run without one";
        return nullptr;
    }
    // Without a display SDL may quietly pick a driver that shows nothing.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver_chosen && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_Quit();
        error = "cannot open a display; use --headless to run without one";
        return nullptr;
    }
    // Where an X visual cannot take the picture's pixels as they are, SDL's window surface, in
    // memory shared with the server, rather than an OpenGL texture behind it. Other systems
    // have no such surface and keep SDL's texture.
    if (driver && std::strcmp(driver, "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const screen_rect size = first_window_size(settings.integer_scale);
    SDL_Window* window =
        SDL_CreateWindow(settings.title ? settings.title->c_str() : lesson_title,
                         SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                             (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    const std::optional<x11_connection> x11 =
        window ? x11_connection::of(window) : std::optional<x11_connection>{};
    std::unique_ptr<window_canvas> canvas = x11 ? open_x11_canvas(window, *x11) : nullptr;
    if (window && !canvas) canvas = open_surface_canvas(window);
    if (!canvas) {
        error = "cannot open the window: " + printable(SDL_GetError(), 200);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, 320, 240);
    set_window_icon(window);
    if (fullscreen) SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    return std::make_unique<sdl_backend>(window, x11, std::move(canvas), settings);
}
