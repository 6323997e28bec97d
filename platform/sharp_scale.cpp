#include "platform/sharp_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// One output column or row: the two source pixels it lies between and the weight of the second,
// in 256ths.
struct tap {
    int first, second, weight;
};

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
        t.weight = t.first == t.second ? 0 : int(std::lround((at - below) * 256));
    }
    return result;
}

// A source row scaled across, each channel kept in 256ths so that the picture is rounded once.
using wide_row = std::vector<std::array<std::uint16_t, 3>>;

void scale_across(const framebuffer& pixels, const std::uint32_t (&palette)[16], int row,
                  const std::vector<tap>& columns, wide_row& out) {
    const std::uint8_t* source = &pixels[std::size_t(row) * screen_width];
    for (std::size_t x = 0; x < columns.size(); ++x) {
        const tap& t = columns[x];
        const std::uint32_t a = palette[source[t.first] & 15], b = palette[source[t.second] & 15];
        for (int c = 0; c < 3; ++c) {
            const int shift = 16 - 8 * c;
            out[x][c] = std::uint16_t(((a >> shift) & 255) * (256 - t.weight) +
                                      ((b >> shift) & 255) * t.weight);
        }
    }
}

} // namespace

void sharp_scale(const framebuffer& pixels, const std::uint32_t (&palette)[16], int w, int h,
                 std::uint32_t* out, int pitch) {
    if (w <= 0 || h <= 0) return;
    const std::vector<tap> columns = taps(screen_width, w), rows = taps(screen_height, h);
    // Neighbouring output rows mostly share their source rows, so the last two stay scaled.
    wide_row upper(static_cast<std::size_t>(w)), lower(static_cast<std::size_t>(w));
    int upper_row = -1, lower_row = -1;
    for (int y = 0; y < h; ++y) {
        const tap& t = rows[std::size_t(y)];
        if (t.first == lower_row) {
            std::swap(upper, lower);
            std::swap(upper_row, lower_row);
        }
        if (t.first != upper_row) {
            scale_across(pixels, palette, t.first, columns, upper);
            upper_row = t.first;
        }
        if (t.second != lower_row && t.second != upper_row) {
            scale_across(pixels, palette, t.second, columns, lower);
            lower_row = t.second;
        }
        const wide_row& second = t.second == upper_row ? upper : lower;
        std::uint32_t* line = out + std::size_t(y) * std::size_t(pitch);
        for (int x = 0; x < w; ++x) {
            std::uint32_t colour = 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                const std::uint32_t v =
                    (upper[std::size_t(x)][c] * std::uint32_t(256 - t.weight) +
                     second[std::size_t(x)][c] * std::uint32_t(t.weight) + 32768) >>
                    16;
                colour |= v << (16 - 8 * c);
            }
            line[x] = colour;
        }
    }
}

std::vector<std::uint32_t> sharp_picture(const framebuffer& pixels,
                                         const std::uint32_t (&palette)[16], int w, int h) {
    std::vector<std::uint32_t> picture(std::size_t(std::max(w, 0)) * std::size_t(std::max(h, 0)));
    sharp_scale(pixels, palette, w, h, picture.data(), w);
    return picture;
}
