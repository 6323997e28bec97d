#include "platform/viewport.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int lines = 350;
int width_at_4_3(int h) {
    return int(std::lround(h * 4.0 / 3.0));
}
} // namespace

screen_rect picture_rect(int window_w, int window_h, bool whole_multiples) {
    int h = whole_multiples ? window_h / lines * lines : 0;
    while (h >= lines && width_at_4_3(h) > window_w) h -= lines;
    int w = width_at_4_3(h);
    if (h < lines) {
        h = std::min(window_h, int(std::lround(window_w * 3.0 / 4.0)));
        w = std::min(window_w, width_at_4_3(h));
    }
    return {(window_w - w) / 2, (window_h - h) / 2, w, h};
}

screen_rect picture_file_size(const screen_rect& shown) {
    // A window as large as the desktop allows would otherwise make a picture of any size, and
    // gigabytes of memory on the way.
    if (shown.h > 2160) return {0, 0, 2880, 2160};
    if (shown.h > 960) return {0, 0, shown.w, shown.h};
    return {0, 0, 1280, 960};
}
