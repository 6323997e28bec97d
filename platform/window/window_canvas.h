#pragma once

#include "platform/viewport.h"

#include <cstdint>
#include <vector>

// The window's pixels, where a frame is drawn, and the way they reach the screen.
class window_canvas {
  public:
    // The whole window, 0xAARRGGBB row by row with the alpha unseen, `pitch` pixels from one row
    // to the next.
    struct pixels {
        std::uint32_t* data = nullptr;
        int pitch = 0, w = 0, h = 0;
    };

    virtual ~window_canvas() = default;
    // Begins a frame on the window at its present size. `renewed` tells that the pixels are new,
    // for a new size, and that the window shows nothing of them yet. False when there is no
    // window to draw on.
    virtual bool begin(pixels& frame, bool& renewed) = 0;
    // Fills a part of the frame with one colour.
    virtual void fill(const screen_rect& part, std::uint32_t colour) = 0;
    // Ends the frame: sends what was filled and the parts drawn since `begin`, or the whole
    // window at once.
    virtual void send(const std::vector<screen_rect>& drawn, bool whole) = 0;
    // Sends the whole window again, when the window system has lost what it showed.
    virtual void send_again() = 0;
};

// Fills a part of a frame's pixels.
void fill_pixels(const window_canvas::pixels& frame, const screen_rect& part, std::uint32_t colour);
