/*
 * Fills row by row, stepping by `pitch`; nothing is clipped, so the part must lie within the
 * frame.
 */
#include "platform/window/window_canvas.h"

#include <algorithm>

void fill_pixels(const window_canvas::pixels& frame, const screen_rect& part,
                 std::uint32_t colour) {
    for (int y = part.y; y < part.y + part.h; ++y) {
        std::uint32_t* row = frame.data + std::size_t(y) * std::size_t(frame.pitch) + part.x;
        std::fill(row, row + part.w, colour);
    }
}
