#include "screen/description.h"

#include "screen/text.h"

void describe_symbol(world_point anchor, char32_t letter) {
    const pixel_point p = to_pixel(anchor);
    if (p.x < 0 || p.x >= screen_width || p.y < 0 || p.y >= screen_height) return;
    the_display().symbols[p.y / cell_height][p.x / cell_width] = letter;
}

void describe_note(std::string_view note) {
    the_display().note = note;
}

std::string described_row(const display& d, int row) {
    return text_row_utf8(d, row, true);
}
