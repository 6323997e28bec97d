#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <string>

inline constexpr int screen_width = 640;
inline constexpr int screen_height = 350;

// One EGA colour index (0-15) per pixel, row by row from the top left.
using framebuffer = std::array<std::uint8_t, screen_width * screen_height>;

// Where a picture may differ from the one shown before it: in each row the columns
// [first, last), and every such row within [top, bottom). Kept by the drawing calls as they
// change pixels, so that a backend sends on only this part and never compares whole pictures.
struct changed_rows {
    // All zeros when empty, so that a display at rest costs the page no data.
    struct span {
        std::int16_t first = 0, last = 0;
    };
    std::array<span, screen_height> rows{};
    int top = 0, bottom = 0;

    bool empty() const { return bottom <= top; }
    // Columns [x0, x1) of row y, already clipped to the screen; x0 < x1.
    void add(int y, int x0, int x1) {
        span& s = rows[std::size_t(y)];
        if (s.first < s.last) {
            s.first = std::min(s.first, std::int16_t(x0));
            s.last = std::max(s.last, std::int16_t(x1));
        } else {
            s = {std::int16_t(x0), std::int16_t(x1)};
        }
        if (empty()) {
            top = y;
            bottom = y + 1;
        } else {
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    void add_all() {
        rows.fill({0, screen_width});
        top = 0;
        bottom = screen_height;
    }
    void add(const changed_rows& other) {
        for (int y = other.top; y < other.bottom; ++y) {
            const span& s = other.rows[std::size_t(y)];
            if (s.first < s.last) add(y, s.first, s.last);
        }
    }
    // Only the rows that hold a change are reset, so that a step that moved a shell costs little.
    void clear() {
        for (int y = top; y < bottom; ++y) rows[std::size_t(y)] = {};
        top = bottom = 0;
    }
};

// A key press is one code page 866 character, or NUL followed by a PC scan code.
using key_press = std::string;

// The press of an extended key, such as Up (scan code 72).
inline key_press extended_key(int scan) {
    return {'\0', char(scan)};
}

// Presses waiting for the program. A full buffer drops further presses, as a PC keyboard does,
// but every press still counts, so a wait can tell that a key came.
struct key_buffer {
    static constexpr std::size_t capacity = 15;
    std::deque<key_press> waiting;
    unsigned long presses = 0;

    void press(key_press key) {
        ++presses;
        if (waiting.size() < capacity) waiting.push_back(std::move(key));
    }
};

// A deadline for `backend::wait` that only a key press ends.
inline constexpr double until_key = std::numeric_limits<double>::infinity();

// Everything the program needs from a platform: show the picture, deliver keys, tell the time,
// wait. A backend may end the program by throwing `program_end` from any of them.
class backend {
  public:
    virtual ~backend() = default;
    // Called only when the framebuffer has changed since the last call; outside `changed` it is
    // as it was then.
    virtual void show(const framebuffer& pixels, const changed_rows& changed) = 0;
    // Moves the presses that have come since the last call into the buffer.
    virtual void deliver_keys(key_buffer& keys) = 0;
    // Seconds on a clock that never goes back; its whole value is the time of day, for seeding.
    virtual double now() = 0;
    // Returns at the deadline or earlier, once a press is ready for `deliver_keys`.
    virtual void wait(double deadline) = 0;
};

// Thrown to end the program from wherever it is; `main` closes the window and exits.
struct program_end {
    int status;
};
