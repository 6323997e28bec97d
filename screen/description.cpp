#include "screen/description.h"

#include "platform/cp866.h"

void describe_symbol(world_point anchor, char32_t letter) {
    const pixel_point p = to_pixel(anchor);
    if (p.x < 0 || p.x >= screen_width || p.y < 0 || p.y >= screen_height) return;
    the_display().symbols[p.y / cell_height][p.x / cell_width] = letter;
}

void describe_note(std::string_view note) {
    the_display().note = note;
}

std::string described_row(const display& d, int row) {
    std::string line;
    for (int column = 0; column < text_columns; ++column) {
        const unsigned char c = d.text[row - 1][column];
        const char32_t symbol = d.symbols[row - 1][column];
        append_utf8(line, symbol ? symbol : c == 0 ? U' ' : unicode_from_cp866(c));
    }
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}
