/*
 * Prints text on the pixel screen and reads it back as UTF-8. Strings become code page 866 bytes;
 * each byte is painted as a glyph at the shared cursor and recorded in the display's grid of
 * characters. Rows are read back from that grid and not from the pixels, so painting and scrolling
 * must keep the two in step. Numbers are rounded and padded to a picture first, then printed the
 * same way.
 */
#include "screen/text.h"

#include "platform/cp866.h"
#include "screen/display.h"
#include "screen/font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

void draw_cell(int row, int column, unsigned char c, int colour) {
    display& d = the_display();
    const unsigned char* rows = glyph_rows(c);
    for (int y = 0; y < cell_height; ++y) {
        std::uint8_t* line =
            &d.pixels[((row - 1) * cell_height + y) * screen_width + (column - 1) * cell_width];
        bool changed = false;
        for (int x = 0; x < cell_width; ++x) {
            const std::uint8_t wanted = (rows[y] & (0x80 >> x)) ? std::uint8_t(colour) : 0;
            if (line[x] == wanted) continue;
            line[x] = wanted;
            changed = true;
        }
        // Repainting the same glyph marks nothing, so a loop that only repeats its text still
        // counts as idle in `poll_key`.
        if (changed)
            mark_changed(d, (row - 1) * cell_height + y, (column - 1) * cell_width,
                         column * cell_width);
    }
    d.text[row - 1][column - 1] = c;
    d.symbols[row - 1][column - 1] = 0;
}

// Rows 1 to 24 scroll; row 25 stays where it is.
void scroll_up() {
    display& d = the_display();
    const std::size_t row_bytes = std::size_t(screen_width) * cell_height;
    std::memmove(d.pixels.data(), d.pixels.data() + row_bytes, row_bytes * 23);
    std::fill_n(d.pixels.data() + row_bytes * 23, row_bytes, 0);
    std::move(d.text.begin() + 1, d.text.begin() + 24, d.text.begin());
    d.text[23] = {};
    std::move(d.symbols.begin() + 1, d.symbols.begin() + 24, d.symbols.begin());
    d.symbols[23] = {};
    for (int y = 0; y < 24 * cell_height; ++y) mark_changed(d, y, 0, screen_width);
}

void next_row() {
    display& d = the_display();
    d.cursor_column = 1;
    // From row 24 on the cursor keeps its row and the text moves up instead.
    if (d.cursor_row >= 24)
        scroll_up();
    else
        ++d.cursor_row;
}

} // namespace

void set_text_colour(int colour) {
    the_display().foreground = colour & 15;
}

void locate(int row, int column) {
    display& d = the_display();
    d.cursor_row = std::clamp(row, 1, text_rows);
    d.cursor_column = std::clamp(column, 1, text_columns);
}

void print_cp866(std::string_view bytes) {
    display& d = the_display();
    for (const char c : bytes) {
        // The wrap waits for the next character. After column 80 the cursor stands at 81, so
        // `print_line` with exactly 80 characters moves down one row, not two.
        if (d.cursor_column > text_columns) next_row();
        draw_cell(d.cursor_row, d.cursor_column, static_cast<unsigned char>(c), d.foreground);
        ++d.cursor_column;
    }
}

void print_text(std::string_view s) {
    print_cp866(to_cp866(s));
}

void print_line(std::string_view s) {
    print_text(s);
    next_row();
}

namespace {

int picture_decimals(std::string_view picture) {
    const std::size_t point = picture.find('.');
    return point == std::string_view::npos ? 0 : int(picture.size() - point - 1);
}

} // namespace

// 0.125 under "#.##" scales to 12.5, becomes 13 units and gives 0.13.
double picture_value(std::string_view picture, float v) {
    // Whole powers of ten, exact in a double for any picture's few decimals.
    double scale = 1;
    for (int i = picture_decimals(picture); i > 0; --i) scale *= 10;
    // Rounding the scaled value to a whole number sends halves away from zero. The whole number
    // over the exact power of ten is the double nearest the decimal the picture prints, the one
    // a C library reads back from it: the page needs neither pow nor strtod for it.
    const double units = std::floor(std::fabs(double(v) * scale) + 0.5);
    // A negative value that rounds to nothing gives plain 0, so -0.001 prints as "0.00", not
    // "-0.00".
    return v < 0 && units > 0 ? -units / scale : units / scale;
}

std::string format_number(std::string_view picture, float v) {
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.*f", picture_decimals(picture),
                  picture_value(picture, v));
    const std::string text = digits;
    // "##.##" turns 2.5 into " 2.50" and 123.456 into "%123.46". This test must come first, as the
    // unsigned subtraction below would wrap.
    if (text.size() > picture.size()) return "%" + text;
    return std::string(picture.size() - text.size(), ' ') + text;
}

void print_formatted(std::string_view picture, float v) {
    print_cp866(format_number(picture, v));
}

std::string text_row_utf8(const display& d, int row, bool with_symbols) {
    std::string line;
    for (int column = 0; column < text_columns; ++column) {
        const unsigned char c = d.text[row - 1][column];
        const char32_t symbol = with_symbols ? d.symbols[row - 1][column] : 0;
        append_utf8(line, symbol ? symbol : c == 0 ? U' ' : unicode_from_cp866(c));
    }
    // On a blank row the search gives npos, and npos + 1 is 0, so the whole line goes.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

int text_cells(std::string_view s) {
    int n = 0;
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}
