/*
 * Keeps on the shared display what a reader needs besides the pixels. Nothing here sets `dirty`,
 * so a stored change waits for a picture that some other call makes due.
 */
#include "screen/description.h"

#include "platform/cp866.h"
#include "screen/text.h"

void describe_symbol(world_point anchor, char32_t letter) {
    const pixel_point p = to_pixel(anchor);
    if (p.x < 0 || p.x >= screen_width || p.y < 0 || p.y >= screen_height) return;
    // Integer division gives zero-based cells: pixel (100, 30) falls in row 2, column 12.
    the_display().symbols[p.y / cell_height][p.x / cell_width] = letter;
}

void describe_note(std::string_view note) {
    the_display().note = note;
}

void describe_typing(char added) {
    std::string& typed = the_display().typed;
    if (added == 0) {
        typed += "стёрто";
    } else if (added == ' ') {
        // A reader would say nothing for a blank.
        typed += "пробел";
    } else {
        append_utf8(typed, unicode_from_cp866(static_cast<unsigned char>(added)));
    }
    typed += '\n';
}

std::string described_row(const display& d, int row) {
    return text_row_utf8(d, row, true);
}
