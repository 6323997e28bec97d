#pragma once

struct screen_rect {
    int x, y, w, h;
    bool operator==(const screen_rect&) const = default;
};

// Where the 640 × 350 picture goes in a window of the given size: at 4:3, as EGA filled its
// monitor, centred, as large as fits. With `whole_multiples` it is instead as tall as the largest
// whole multiple of 350 lines that fits, so that rows stay exactly even; a window too small for
// even one multiple then gets the largest 4:3 rectangle.
screen_rect picture_rect(int window_w, int window_h, bool whole_multiples);

// The size of a saved 4:3 picture: as large as the window shows it, never below 1280 × 960, so
// that a worksheet prints sharp, and never above 2880 × 2160.
screen_rect picture_file_size(const screen_rect& shown);
