/*
 * Runs short drawing programs through run_scripted, then checks what they leave in the_display():
 * pixel colours, the text record and the cursor. The display keeps its state after the run, so the
 * checks come after it. The number tests mostly skip the screen and compare the strings from
 * format_number directly.
 */
#include "screen/font.h"
#include "screen/graphics.h"
#include "screen/text.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

int pixel(int x, int y) {
    return pixel_at({x, y});
}

} // namespace

TEST(text, a_cell_is_written_whole) {
    run_scripted(
        [] {
            set_world_window(-50, 50, 50, -50);
            // Colour 2 under the text tells a cell that was erased (0) from one never touched (2).
            fill_box({-50, 50}, {50, -50}, 2);
            set_text_colour(14);
            locate(3, 5);
            print_text("Ж ");
        },
        "");
    const unsigned char* rows = glyph_rows(0x86); // Ж in code page 866
    for (int y = 0; y < cell_height; ++y) {
        for (int x = 0; x < cell_width; ++x) {
            // Bit 7 of a glyph row is its leftmost pixel. locate counts from 1 and pixels from 0,
            // so row 3, column 5 starts at 2 cell heights and 4 cell widths.
            const int expected = (rows[y] & (0x80 >> x)) ? 14 : 0;
            EXPECT_EQ(pixel(4 * cell_width + x, 2 * cell_height + y), expected) << x << ", " << y;
            EXPECT_EQ(pixel(5 * cell_width + x, 2 * cell_height + y), 0)
                << "the blank erases its cell";
        }
    }
    EXPECT_EQ(pixel(6 * cell_width, 2 * cell_height), 2) << "the next cell is untouched";
    EXPECT_EQ(text_row(3), "    Ж");
}

TEST(text, wraps_past_column_80_and_keeps_the_cursor_behind) {
    run_scripted(
        [] {
            locate(1, 79);
            print_text("abc");
        },
        "");
    // "a" and "b" take columns 79 and 80. "c" wraps to column 1 of row 2, which leaves the cursor
    // in column 2.
    EXPECT_EQ(text_row(1), std::string(78, ' ') + "ab");
    EXPECT_EQ(text_row(2), "c");
    EXPECT_EQ(the_display().cursor_row, 2);
    EXPECT_EQ(the_display().cursor_column, 2);
}

TEST(text, a_line_on_row_24_scrolls_rows_1_to_24) {
    run_scripted(
        [] {
            locate(1, 1);
            print_line("first");
            print_line("second");
            locate(25, 1);
            print_text("status");
            locate(24, 1);
            // Ending the line on row 24 moves "last" up to row 23 and drops "first", while row 25
            // stays put.
            print_line("last");
        },
        "");
    EXPECT_EQ(text_row(1), "second");
    EXPECT_EQ(text_row(23), "last");
    EXPECT_EQ(text_row(24), "");
    EXPECT_EQ(text_row(25), "status");
    EXPECT_EQ(the_display().cursor_row, 24);
    EXPECT_EQ(the_display().cursor_column, 1);
    // The pixels move with the text: the first row now shows "second".
    const unsigned char* s = glyph_rows('s');
    for (int y = 0; y < cell_height; ++y)
        for (int x = 0; x < cell_width; ++x) EXPECT_EQ(pixel(x, y), (s[y] & (0x80 >> x)) ? 15 : 0);
}

TEST(text, arrows_show_the_font_glyphs) {
    run_scripted([] { print_text("\x18 \x19"); }, "");
    EXPECT_EQ(text_row(1), "↑ ↓");
    // The record holds the raw character code, 0x18; text_row turns it into the arrow.
    EXPECT_EQ(the_display().text[0][0], 24);
}

TEST(print_formatted, rounds_to_two_decimals_in_five_places) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {10.589537f, "10.59"}, {9.5f, " 9.50"},     {-5.3f, "-5.30"},  {-9.999f, "%-10.00"},
        {0, " 0.00"},          {-0.001f, " 0.00"},  {0.125f, " 0.13"}, {123.456f, "%123.46"},
        {99.995f, "%100.00"},  {-12.3f, "%-12.30"},
    };
    // A number wider than the picture's five places is printed whole behind a "%": -9.999 rounds
    // to -10.00, six places. The sign counts as a place, and -0.001 loses it on rounding to zero.
    for (const auto& c : cases) EXPECT_EQ(format_number("##.##", c.value), c.text) << c.value;
}

// The value of a picture is the number its text shows, as the C library reads that text back:
// every hundredth and the values just either side of it, to past the fastest target.
TEST(print_formatted, its_value_is_the_number_its_text_shows) {
    for (const char* picture : {"##.##", "###.#", "##"}) {
        for (int hundredths = -5000; hundredths <= 5000; ++hundredths) {
            const float near = float(hundredths / 100.0);
            // For "###.#" a value such as 0.25 is a rounding tie, so its two neighbours must round
            // apart.
            for (const float v : {std::nextafter(near, -1e9f), near, std::nextafter(near, 1e9f)}) {
                const std::string text = format_number(picture, v);
                // strtod cannot read past a "%" and would return 0.
                if (text[0] == '%') continue;
                ASSERT_EQ(picture_value(picture, v), std::strtod(text.c_str(), nullptr))
                    << picture << " " << v;
            }
        }
    }
}

TEST(print_formatted, leaves_the_cursor_behind_the_number) {
    run_scripted(
        [] {
            locate(18, 56);
            print_formatted("##.##", 10.589537f);
            print_line(" м/с");
        },
        "");
    // The number fills columns 56 to 60, so the unit follows without a gap or overlap.
    EXPECT_EQ(text_row(18), std::string(55, ' ') + "10.59 м/с");
}
