#include "platform/window/sdl_backend.h"

#include "platform/cp866.h"
#include "platform/new_picture_file.h"
#include "platform/palette.h"
#include "platform/pictures_folder.h"
#include "platform/sharp_scale.h"
#include "platform/viewport.h"

#include <SDL.h>

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

namespace {

constexpr double frame_seconds = 1.0 / 60;
// The longest the backend sleeps in one go, so that nothing can keep it asleep for long.
constexpr int longest_sleep_ms = 100;
// How long the title tells what a key of the window's own did.
constexpr double title_message_seconds = 4;
constexpr const char* title = "Баллистика";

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

class sdl_backend final : public backend {
  public:
    sdl_backend(SDL_Window* w, SDL_Renderer* r, SDL_Texture* t, const window_settings& settings)
        : window(w), renderer(r), picture(t),
          palette(settings.projector ? &projector_palette : &ega_palette),
          integer_scale(settings.integer_scale), start_counter(SDL_GetPerformanceCounter()),
          start_of_day(seconds_since_midnight()) {}

    ~sdl_backend() override {
        if (stage) SDL_DestroyTexture(stage);
        SDL_DestroyTexture(picture);
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_Quit();
    }

    // The picture is only kept here; it goes to the texture when a frame is presented, at most
    // 60 times a second however often an animation changes it.
    void show(const framebuffer& pixels) override {
        frame = pixels;
        present_pending = true;
        present_if_due();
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

    void wait(double deadline) override {
        for (;;) {
            pump();
            present_if_due();
            const double time = now();
            if (!pending.empty() || time >= deadline) return;
            const double until =
                present_pending ? std::min(deadline, last_present + frame_seconds) : deadline;
            const double ms = std::ceil((until - time) * 1000);
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, int(std::clamp(ms, 1.0, double(longest_sleep_ms)))))
                handle(event);
        }
    }

  private:
    void pump() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
        if (title_message_until > 0 && now() >= title_message_until) {
            SDL_SetWindowTitle(window, title);
            title_message_until = 0;
        }
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
        case SDL_QUIT:
            throw program_end{0};
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                render();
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
        render();
    }

    // The palette changes only how the picture is shown; the program never hears of it.
    void toggle_palette() {
        const bool projector = palette == &ega_palette;
        palette = projector ? &projector_palette : &ega_palette;
        tell_in_title(projector ? "палитра для проектора" : "обычная палитра");
        present_pending = true;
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
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        const screen_rect size = picture_file_size(picture_rect(w, h, integer_scale));
        const auto pixels = sharp_picture(frame, *palette, size.w, size.h);
        const saved_file saved =
            save_new_picture(pictures_folder(), stamp, pixels.data(), size.w, size.h);
        if (saved.saved) {
            std::fprintf(stderr, "ballistics: saved %s\n", saved.path.c_str());
            tell_in_title("снимок сохранён: " + saved.path);
        } else {
            std::fprintf(stderr, "ballistics: cannot save %s: %s\n", saved.path.c_str(),
                         saved.error.c_str());
            tell_in_title("снимок не сохранён: " + saved.error);
        }
    }

    // For a few seconds; the lesson's picture is never written on.
    void tell_in_title(const std::string& message) {
        SDL_SetWindowTitle(window, (std::string(title) + " — " + message).c_str());
        title_message_until = now() + title_message_seconds;
    }

    void present_if_due() {
        if (present_pending && now() >= last_present + frame_seconds) render();
    }

    // Nearest-neighbour up to whole factors, then smooth scaling to the window: crisp at whole
    // factors and even in between.
    void upload_frame() {
        void* texels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(picture, nullptr, &texels, &pitch) != 0) return;
        for (int y = 0; y < screen_height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<char*>(texels) + y * pitch);
            for (int x = 0; x < screen_width; ++x)
                row[x] = 0xFF000000u | (*palette)[frame[y * screen_width + x] & 15];
        }
        SDL_UnlockTexture(picture);
    }

    void render() {
        if (present_pending) upload_frame();
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        const screen_rect target = picture_rect(w, h, integer_scale);
        const screen_rect size = stage_size(target);
        if (!stage || size.w != stage_w || size.h != stage_h) {
            if (stage) SDL_DestroyTexture(stage);
            stage = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      size.w, size.h);
            if (stage) SDL_SetTextureScaleMode(stage, SDL_ScaleModeLinear);
            stage_w = size.w;
            stage_h = size.h;
        }
        const SDL_Rect to{target.x, target.y, target.w, target.h};
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        if (stage && SDL_SetRenderTarget(renderer, stage) == 0) {
            SDL_RenderCopy(renderer, picture, nullptr, nullptr);
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, stage, nullptr, &to);
        } else {
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, picture, nullptr, &to);
        }
        SDL_RenderPresent(renderer);
        present_pending = false;
        last_present = now();
    }

    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Texture* picture;
    SDL_Texture* stage = nullptr;
    int stage_w = 0, stage_h = 0;
    framebuffer frame{};
    const std::uint32_t (*palette)[16];
    bool integer_scale;
    // When the title goes back to the program's name; 0 while it shows nothing else.
    double title_message_until = 0;
    std::deque<key_press> pending;
    // True from the start, so the texture is black before the first picture comes.
    bool present_pending = true;
    double last_present = -1;
    std::uint64_t start_counter;
    double start_of_day;
};

// The largest picture that fits the desktop beside its title bar.
screen_rect first_window_size(bool integer_scale) {
    SDL_Rect usable{0, 0, 640, 480};
    SDL_GetDisplayUsableBounds(0, &usable);
    constexpr int decorations = 40;
    const screen_rect fit =
        picture_rect(usable.w, std::max(usable.h - decorations, 1), integer_scale);
    return {0, 0, std::max(fit.w, 1), std::max(fit.h, 1)};
}

} // namespace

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
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a display (") + SDL_GetError() +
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
    const screen_rect size = first_window_size(settings.integer_scale);
    SDL_Window* window =
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                             (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* picture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, screen_width, screen_height)
                 : nullptr;
    if (!picture) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return nullptr;
    }
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
    SDL_SetWindowMinimumSize(window, 320, 240);
    if (fullscreen) SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    return std::make_unique<sdl_backend>(window, renderer, picture, settings);
}
