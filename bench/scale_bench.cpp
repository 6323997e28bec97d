// What drawing the window costs in software: the whole picture, as after a change of screen,
// and the part a flight's frame changes, at common picture sizes.

#include "platform/palette.h"
#include "platform/sharp_scale.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

double median_ms(int runs, auto&& draw) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        draw();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main() {
    auto pixels = std::make_unique<framebuffer>();
    for (std::size_t i = 0; i < pixels->size(); ++i) (*pixels)[i] = std::uint8_t(i * 7 % 16);
    const struct { int w, h; } sizes[] = {{933, 700}, {1280, 960}, {1440, 1080}, {2880, 2160}};
    std::printf("drawing the picture in software, medians of 21 runs:\n");
    for (const auto& s : sizes) {
        std::vector<std::uint32_t> out(std::size_t(s.w) * std::size_t(s.h));
        const double whole =
            median_ms(21, [&] { sharp_scale(*pixels, ega_palette, s.w, s.h, out.data(), s.w); });
        // A flight's frame: the shell's new point and the target box moved by a pixel.
        sharp_scaler scaler(s.w, s.h);
        const double flight = median_ms(21, [&] {
            scaler.scale_part(*pixels, ega_palette, {200, 100, 1, 1}, out.data(), s.w);
            scaler.scale_part(*pixels, ega_palette, {268, 308, 18, 10}, out.data(), s.w);
        });
        std::printf("  %4d x %4d: whole picture %6.2f ms, a flight's frame %5.3f ms\n", s.w, s.h,
                    whole, flight);
    }
    return 0;
}
