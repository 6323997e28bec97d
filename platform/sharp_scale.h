#pragma once

#include "platform/backend.h"
#include "platform/viewport.h"

#include <cstdint>
#include <vector>

// Draws the picture at any size, sharp: every pixel enlarged nearest-neighbour by the whole
// factors at or just above the final size in each direction, and that scaled smoothly (bilinear,
// between pixel centres) down to w × h, so edges stay crisp and rows and columns stay even.
// `out` receives w × h pixels as 0xFFRRGGBB, row by row, `pitch` pixels from one row to the next.
void sharp_scale(const framebuffer& pixels, const std::uint32_t (&palette)[16], int w, int h,
                 std::uint32_t* out, int pitch);

// The same into a picture of its own, w × h pixels with no gaps between rows.
std::vector<std::uint32_t> sharp_picture(const framebuffer& pixels,
                                         const std::uint32_t (&palette)[16], int w, int h);

// The scaling to one size, worked out once: which source pixels each output column and row lies
// between. A window keeps one while its size stays, and redraws each frame's changes with it.
class sharp_scaler {
  public:
    sharp_scaler(int w, int h);
    int width() const { return w; }
    int height() const { return h; }
    // As `sharp_scale` at this scaler's size, but only the part of the w × h result that the
    // source pixels in `changed` reach (blended edges included) is written; returns that part,
    // empty if `changed` is. The rest of `out` keeps the earlier result, which this completes
    // exactly as a whole `sharp_scale` would.
    screen_rect scale_part(const framebuffer& pixels, const std::uint32_t (&palette)[16],
                           const screen_rect& changed, std::uint32_t* out, int pitch);

    // One output column or row: the two source pixels it lies between and the weight of the
    // second, in 256ths.
    struct tap {
        int first, second, weight;
    };
    // A source row scaled across, each channel kept in 256ths so that the picture is rounded once;
    // a channel's values side by side, for the compiler to work on several at once.
    struct wide_row {
        std::vector<std::uint16_t> red, green, blue;
        explicit wide_row(std::size_t n) : red(n), green(n), blue(n) {}
    };

  private:
    int w, h;
    std::vector<tap> columns, rows;
    // The last two source rows scaled across, kept between calls only for their room.
    wide_row upper, lower;
};
