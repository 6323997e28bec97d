// Measures in the real window how long a flight of 219 animation steps lasts and how soon a
// key pressed while the program waits is on the screen. Needs an X display; bench/run.sh gives
// it a private Xvfb.

#include "platform/window/sdl_backend.h"
#include "screen/clock.h"
#include "screen/display.h"
#include "screen/graphics.h"
#include "screen/keyboard.h"
#include "screen/text.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench_clock = std::chrono::steady_clock;

double seconds_between(bench_clock::time_point from, bench_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Passes everything on to the window and notes when it has taken each picture.
class stamping_backend final : public backend {
  public:
    explicit stamping_backend(backend& window) : window(window) {}

    void show(const framebuffer& pixels, const changed_rows& changed) override {
        window.show(pixels, changed);
        shown = bench_clock::now();
    }
    void deliver_keys(key_buffer& keys) override { window.deliver_keys(keys); }
    double now() override { return window.now(); }
    void wait(double deadline) override { window.wait(deadline); }

    bench_clock::time_point shown;

  private:
    backend& window;
};

struct figures {
    double mean, median, min, max;
};

figures summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {std::accumulate(values.begin(), values.end(), 0.0) / double(n), median, values.front(),
            values.back()};
}

// Sits idle without drawing, as the menu does between flights, so the next flight starts afresh.
void idle(double seconds) {
    show_if_changed();
    backend& platform = *the_display().platform;
    const double until = platform.now() + seconds;
    while (platform.now() < until) platform.wait(until);
}

// Flights drawn as the demonstration draws them: a trail point and a moving target box per
// step, the box erased after the pause, a key poll at the end of each step.
void time_flights(int flights) {
    std::vector<double> lengths;
    for (int flight = 0; flight < flights; ++flight) {
        clear_screen();
        idle(0.5);
        float t = 0.01f;
        float tx = -15;
        const auto start = bench_clock::now();
        auto end = start;
        for (int step = 1; step <= 219; ++step) {
            const world_point shell{std::sqrt(3.0f) * 20 * t / 2 + (-30),
                                    (t * 10) - (t * t * 10 / 2) + (-40)};
            plot_point(shell, 9);
            fill_box({tx - 1.25f, -42}, {tx + 1.25f, -44.5f}, 3);
            wait_animation_step();
            end = bench_clock::now();
            fill_box({tx - 1.25f, -42}, {tx + 1.25f, -44.5f}, 0);
            tx = tx + 0.1f;
            t = t + 0.01f;
            poll_key();
        }
        lengths.push_back(seconds_between(start, end));
        std::printf("  flight %d: %.4f s\n", flight + 1, lengths.back());
    }
    const figures f = summarise(lengths);
    auto error = [](double seconds) { return (seconds - 2.19) / 2.19 * 100; };
    std::printf("219 steps (goal 2.19 s within 1 %%), %d flights:\n"
                "  mean %.4f s (%+.2f %%), min %.4f s (%+.2f %%), max %.4f s (%+.2f %%)\n",
                flights, f.mean, error(f.mean), f.min, error(f.min), f.max, error(f.max));
}

// A second thread presses a key once the program has sat waiting in poll_key for a while; the
// time runs from the press until the echoed key has been handed to the window, all inside the
// process: the window draws it as the program goes on to wait for the next key, and the X server
// then puts it on the screen, which window_bench.py times from outside. As in the line
// editor, the poll after the echo returns at once, having drawn since the last; the one after
// that shows the picture before it sleeps until the next key, and the bench does that showing
// itself. The window draws it at once then, as nothing was presented for much longer than a
// frame.
void time_keys(stamping_backend& stamps, int presses) {
    clear_screen();
    idle(0.5);
    std::mutex guard;
    std::condition_variable waiting_changed;
    int waiting_for = -1;
    std::vector<bench_clock::time_point> pressed(presses);

    std::thread presser([&] {
        for (int i = 0; i < presses; ++i) {
            std::unique_lock lock(guard);
            waiting_changed.wait(lock, [&] { return waiting_for >= i; });
            if (waiting_for == presses) return;
            lock.unlock();
            // The idle time varies so that presses fall anywhere in the window's sleeps.
            std::this_thread::sleep_for(std::chrono::milliseconds(200 + i * 37 % 100));
            const char letter = char('a' + i % 26);
            SDL_Event down{};
            down.type = SDL_KEYDOWN;
            down.key.state = SDL_PRESSED;
            down.key.keysym.sym = SDLK_a + i % 26;
            down.key.keysym.scancode = SDL_Scancode(SDL_SCANCODE_A + i % 26);
            SDL_Event text{};
            text.type = SDL_TEXTINPUT;
            text.text.text[0] = letter;
            lock.lock();
            pressed[i] = bench_clock::now();
            lock.unlock();
            SDL_PushEvent(&down);
            SDL_PushEvent(&text);
        }
    });

    auto let_presser_go_on = [&](int to) {
        {
            std::lock_guard lock(guard);
            waiting_for = to;
        }
        waiting_changed.notify_one();
    };
    std::vector<double> in_program, handed_over;
    int wrong = 0;
    try {
        for (int i = 0; i < presses; ++i) {
            let_presser_go_on(i);
            std::string key;
            do key = poll_key();
            while (key.empty());
            const auto got = bench_clock::now();
            if (key != std::string(1, char('a' + i % 26))) ++wrong;
            locate(5, 10 + i % 60);
            print_text(key);
            poll_key();
            show_if_changed();
            std::lock_guard lock(guard);
            in_program.push_back(seconds_between(pressed[i], got) * 1000);
            handed_over.push_back(seconds_between(pressed[i], stamps.shown) * 1000);
        }
    } catch (const program_end&) {
        let_presser_go_on(presses);
        presser.join();
        throw;
    }
    presser.join();

    const figures program = summarise(in_program), window = summarise(handed_over);
    std::printf("key latency inside the process, %d presses after 0.2-0.3 s idle:\n"
                "  key in the program:         median %.2f ms, max %.2f ms\n"
                "  echo handed to the window:  median %.2f ms, max %.2f ms\n",
                presses, program.median, program.max, window.median, window.max);
    if (wrong) std::printf("  %d presses arrived as the wrong key\n", wrong);
}

} // namespace

int main() {
    std::string error;
    auto window = open_sdl_window({}, error);
    if (!window) {
        std::fprintf(stderr, "timing_bench: %s\n", error.c_str());
        return 2;
    }
    stamping_backend stamps(*window);
    attach_display(stamps);
    set_graphics_mode();
    set_world_window(-50, 50, 50, -50);
    try {
        time_flights(5);
        time_keys(stamps, 50);
    } catch (const program_end&) {
        std::fprintf(stderr, "timing_bench: the window was closed\n");
        return 1;
    }
    return 0;
}
