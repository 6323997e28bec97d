/*
 * Turns a picture of palette indices into 32-bit colours at any size, blending first across and
 * then down. Tables built with the scaler give each output column and row its two sources and a
 * weight. For a changed rectangle, scale_part finds the outputs it reaches, scales the source rows
 * they need into 16-bit sums and blends pairs of those into output lines. The two row buffers are
 * working space shared by its calls, so calls on one scaler must not overlap.
 */
#include "platform/sharp_scale.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using tap = sharp_scaler::tap;
using wide_row = sharp_scaler::wide_row;

// Positions are found in the enlarged picture, then divided by the factor to get back to sources.
// From 350 to 960 the factor is 3 and the enlarged size 1050: output 2 lies at 2.5 * 1050 / 960 -
// 0.5 = 2.234, between enlarged pixels 2 and 3, so it takes sources 0 and 1 with weight 60.
std::vector<tap> taps(int source, int size) {
    const int factor = std::max(1, (size + source - 1) / source);
    const int enlarged = source * factor;
    std::vector<tap> result(std::size_t(std::max(size, 0)));
    for (int i = 0; i < size; ++i) {
        const double at = std::clamp((i + 0.5) * enlarged / size - 0.5, 0.0, double(enlarged - 1));
        const int below = int(at);
        const int above = std::min(below + 1, enlarged - 1);
        tap& t = result[std::size_t(i)];
        t.first = below / factor;
        t.second = above / factor;
        // Rounding can give any weight from 0 to 256, both ends included.
        t.weight = t.first == t.second ? 0 : int(std::lround((at - below) * 256));
    }
    return result;
}

void scale_across(const framebuffer& pixels, const std::uint32_t (&palette)[16], int row,
                  const std::vector<tap>& columns, int from, int to, wide_row& out) {
    const std::uint8_t* source = &pixels[std::size_t(row) * screen_width];
    for (int x = from; x < to; ++x) {
        const tap& t = columns[std::size_t(x)];
        const std::uint32_t a = palette[source[t.first] & 15], b = palette[source[t.second] & 15];
        const std::uint32_t wa = std::uint32_t(256 - t.weight), wb = std::uint32_t(t.weight);
        const std::size_t i = std::size_t(x);
        // The two weights add up to 256, so a sum is at most 255 * 256 = 65280 and fits 16 bits
        // unrounded.
        out.red[i] = std::uint16_t(((a >> 16) & 255) * wa + ((b >> 16) & 255) * wb);
        out.green[i] = std::uint16_t(((a >> 8) & 255) * wa + ((b >> 8) & 255) * wb);
        out.blue[i] = std::uint16_t((a & 255) * wa + (b & 255) * wb);
    }
}

// The outputs [from, to) whose taps reach any of the sources [first, last].
std::pair<int, int> reached(const std::vector<tap>& taps, int first, int last) {
    // Both searches rely on the taps' sources never falling from one output to the next. From 350
    // to 960, source row 1 gives [2, 6): output 2 blends rows 0 and 1, output 5 rows 1 and 2.
    const auto from = std::partition_point(taps.begin(), taps.end(),
                                           [&](const tap& t) { return t.second < first; });
    const auto to =
        std::partition_point(from, taps.end(), [&](const tap& t) { return t.first <= last; });
    return {int(from - taps.begin()), int(to - taps.begin())};
}

} // namespace

sharp_scaler::sharp_scaler(int w, int h)
    : w(w), h(h), columns(taps(screen_width, w)), rows(taps(screen_height, h)),
      upper(std::size_t(std::max(w, 0))), lower(std::size_t(std::max(w, 0))) {}

screen_rect sharp_scaler::scale_part(const framebuffer& pixels, const std::uint32_t (&palette)[16],
                                     const screen_rect& changed, std::uint32_t* out, int pitch) {
    if (w <= 0 || h <= 0 || changed.w <= 0 || changed.h <= 0) return {0, 0, 0, 0};
    const auto [left, right] = reached(columns, changed.x, changed.x + changed.w - 1);
    const auto [top, bottom] = reached(rows, changed.y, changed.y + changed.h - 1);
    // Neighbouring output rows mostly share their source rows, so the last two stay scaled.
    int upper_row = -1, lower_row = -1;
    // The row numbers start at -1 in each call, as the buffers may hold another picture, palette
    // or span of columns.
    for (int y = top; y < bottom; ++y) {
        const tap& t = rows[std::size_t(y)];
        std::uint32_t* line = out + std::size_t(y) * std::size_t(pitch);
        // Rows within one enlarged source row are alike: only the first is worked out.
        if (y > top && t.weight == 0 && rows[std::size_t(y - 1)].weight == 0 &&
            rows[std::size_t(y - 1)].first == t.first) {
            // The test y > top ensures that this call has already written the row above.
            const std::uint32_t* above = line - pitch;
            std::copy(above + left, above + right, line + left);
            continue;
        }
        // Going down, the earlier second row often becomes the first; swapping the buffers saves
        // scaling it again.
        if (t.first == lower_row) {
            std::swap(upper, lower);
            std::swap(upper_row, lower_row);
        }
        if (t.first != upper_row) {
            scale_across(pixels, palette, t.first, columns, left, right, upper);
            upper_row = t.first;
        }
        if (t.weight == 0) {
            // A row on one source row alone: its colours as they were scaled across, rounded.
            const auto round = [](std::uint16_t v) { return std::uint32_t(v + 128) >> 8; };
            for (std::size_t x = std::size_t(left); x < std::size_t(right); ++x)
                line[x] = 0xFF000000u | round(upper.red[x]) << 16 | round(upper.green[x]) << 8 |
                          round(upper.blue[x]);
            continue;
        }
        if (t.second != lower_row && t.second != upper_row) {
            scale_across(pixels, palette, t.second, columns, left, right, lower);
            lower_row = t.second;
        }
        const wide_row& second = t.second == upper_row ? upper : lower;
        // Weights across and down multiply to 65536ths, at most 65280 * 256, so adding 32768 and
        // shifting by 16 rounds to nearest and stays within 255.
        const std::uint32_t wa = std::uint32_t(256 - t.weight), wb = std::uint32_t(t.weight);
        const auto mix = [&](const std::vector<std::uint16_t>& a,
                             const std::vector<std::uint16_t>& b,
                             std::size_t i) { return (a[i] * wa + b[i] * wb + 32768) >> 16; };
        for (std::size_t x = std::size_t(left); x < std::size_t(right); ++x)
            line[x] = 0xFF000000u | mix(upper.red, second.red, x) << 16 |
                      mix(upper.green, second.green, x) << 8 | mix(upper.blue, second.blue, x);
    }
    return {left, top, right - left, bottom - top};
}

void sharp_scale(const framebuffer& pixels, const std::uint32_t (&palette)[16], int w, int h,
                 std::uint32_t* out, int pitch) {
    sharp_scaler(w, h).scale_part(pixels, palette, {0, 0, screen_width, screen_height}, out, pitch);
}

std::vector<std::uint32_t> sharp_picture(const framebuffer& pixels,
                                         const std::uint32_t (&palette)[16], int w, int h) {
    // A size of zero or less gives an empty vector, and scale_part then returns before using its
    // data pointer.
    std::vector<std::uint32_t> picture(std::size_t(std::max(w, 0)) * std::size_t(std::max(h, 0)));
    sharp_scale(pixels, palette, w, h, picture.data(), w);
    return picture;
}
