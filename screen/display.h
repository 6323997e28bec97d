#pragma once

#include "platform/backend.h"
#include "screen/trial_log.h"

#include <string>
#include <vector>

inline constexpr int text_rows = 25;
inline constexpr int text_columns = 80;
inline constexpr int cell_width = 8;
inline constexpr int cell_height = 14;

struct world_window {
    float xmin = -50, ymin = -50, xmax = 50, ymax = 50;
};

// The one screen every procedure draws on, and the keyboard and clock behind it.
struct display {
    framebuffer pixels{};
    bool mode_in_force = false;
    int foreground = 15;
    int cursor_row = 1;
    int cursor_column = 1;
    int pen_x = 320;
    int pen_y = 175;
    // Pen paths without a colour of their own draw in the colour of the last drawing call.
    int last_colour = 15;
    world_window window;
    // The character last printed into each cell since the last clear; 0 where none was.
    std::array<std::array<unsigned char, text_columns>, text_rows> text{};
    // What the picture shows beyond the text, for a reader that cannot see it: a symbol drawn
    // into a cell (0 where none is), and one short note such as the menu's selection.
    std::array<std::array<char32_t, text_columns>, text_rows> symbols{};
    std::string note;
    // The trial shots so far, and the speed of the one in flight.
    std::vector<trial_shot_entry> trial_shots;
    trial_shot_entry trial_in_flight;
    // What the keys did to a line being typed since the picture was last shown, one change a
    // line: the character typed (UTF-8), or "стёрто". A reader says these instead of the row.
    std::string typed;
    key_buffer keys;
    // Changed since the backend last showed the picture, and where.
    bool dirty = false;
    changed_rows changed;
    // Drawn since the last `poll_key`, so a poll loop that finds no key may still be animating.
    bool drawn_since_poll = false;
    double next_step_deadline = -until_key;
    std::uint32_t random_state = 1;
    backend* platform = nullptr;
};

display& the_display();

// Starts over with a fresh display (text mode, nothing drawn) on the given backend; the first
// picture it shows is sent whole, over whatever the backend showed before.
void attach_display(backend& platform);

// Lets the backend show the picture if it has changed.
void show_if_changed();

// Notes that the drawing calls changed columns [x0, x1) of row y.
inline void mark_changed(display& d, int y, int x0, int x1) {
    d.dirty = d.drawn_since_poll = true;
    d.changed.add(y, x0, x1);
}

// Notes that the whole picture changed.
inline void mark_all_changed(display& d) {
    d.dirty = d.drawn_since_poll = true;
    d.changed.add_all();
}
