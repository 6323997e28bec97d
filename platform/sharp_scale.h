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

// The same, but only the part of the w × h result that the source pixels in `changed` reach
// (blended edges included) is written; returns that part, empty if `changed` is. The rest of
// `out` keeps the earlier result, which this completes exactly as a whole `sharp_scale` would.
screen_rect sharp_scale_part(const framebuffer& pixels, const std::uint32_t (&palette)[16], int w,
                             int h, const screen_rect& changed, std::uint32_t* out, int pitch);
