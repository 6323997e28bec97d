/*
 * Compares the hand-drawn glyphs with what they should put on the screen, pixel by pixel for two
 * of them and by colour, text state and clipping for all five. A figure is given as a list of
 * corners, which is expanded into a set of pixel offsets and laid over the screen at the anchor's
 * pixel. Anchors are world coordinates, so to_pixel links the two. Each drawing runs inside
 * run_scripted, and the display is read after it.
 */
#include "lessons/glyphs.h"
#include "screen/display.h"
#include "screen/graphics.h"
#include "screen/text.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

using offset = std::pair<int, int>;

// The corners of a pixel figure, from the anchor pixel, x to the right and y down; consecutive
// corners lie on one row or one column.
const std::vector<offset> v_corners = {{0, 0}, {1, 0}, {1, 3},  {2, 3},  {2, 6},  {3, 6},
                                       {3, 9}, {4, 9}, {4, 10}, {7, 10}, {7, 8},  {8, 8},
                                       {8, 5}, {9, 5}, {9, 2},  {10, 2}, {10, 0}, {11, 0}};
// The third and fourth corners lie one row above the anchor, so the anchor is not the top left of
// this figure.
const std::vector<offset> two_corners = {{0, 0}, {1, 0}, {1, -1}, {3, -1}, {3, 0}, {4, 0},
                                         {4, 2}, {3, 2}, {3, 4},  {1, 4},  {1, 5}, {6, 5}};

// Walks from corner to corner one pixel at a time and collects the pixels passed. From 1, 0 to 1,
// 3 it adds 1, 1 then 1, 2 then 1, 3. The list must not be empty, since the first corner is put in
// before the loop.
std::set<offset> figure_pixels(const std::vector<offset>& corners) {
    std::set<offset> pixels{corners.front()};
    for (std::size_t i = 1; i < corners.size(); ++i) {
        offset at = corners[i - 1];
        while (at != corners[i]) {
            // The difference of the two comparisons is 1, 0 or -1, the direction to the next
            // corner, and becomes 0 once that coordinate is reached.
            at.first += (corners[i].first > at.first) - (corners[i].first < at.first);
            at.second += (corners[i].second > at.second) - (corners[i].second < at.second);
            pixels.insert(at);
        }
    }
    return pixels;
}

struct glyph {
    const char* name;
    void (*draw)(float, float);
};

// The colour test below picks glyphs by index, so a change of order here has to be made there too.
const glyph all_glyphs[] = {{"alpha", draw_alpha_glyph},
                            {"v", draw_v_glyph},
                            {"oval", draw_oval_glyph},
                            {"two", draw_two_glyph},
                            {"root", draw_root_sign}};

} // namespace

// Anchors at the corners and the right edge clip the figures and would show a write outside the
// screen to the sanitizer.
TEST(pen_path_glyphs, draw_their_pixel_figures_from_the_anchor_pixel) {
    const struct {
        const char* name;
        void (*draw)(float, float);
        const std::vector<offset>& corners;
        int colour;
    } figures[] = {{"v", draw_v_glyph, v_corners, 14}, {"two", draw_two_glyph, two_corners, 12}};
    // The last anchor lies between whole units, so the figure must start at the same rounded pixel
    // that to_pixel gives.
    const world_point anchors[] = {{0, 0}, {-50, 50}, {49, -47}, {50, -50}, {-7.3f, 21.6f}};
    for (const auto& f : figures) {
        const std::set<offset> expected = figure_pixels(f.corners);
        for (const world_point anchor : anchors) {
            SCOPED_TRACE(testing::Message() << f.name << " at " << anchor.x << ", " << anchor.y);
            run_scripted(
                [&] {
                    set_text_colour(12);
                    f.draw(anchor.x, anchor.y);
                },
                "");
            const pixel_point a = to_pixel(anchor);
            // The area reaches 4 pixels beyond the larger figure, whose last corner offsets are 11
            // across and 10 down. Stray pixels next to a figure are caught as well as missing
            // ones.
            for (int dy = -4; dy <= 14; ++dy) {
                for (int dx = -4; dx <= 15; ++dx) {
                    const int colour = pixel_at({a.x + dx, a.y + dy});
                    // A negative colour means a place outside the screen, where a clipped figure
                    // has nothing to compare.
                    if (colour < 0) continue;
                    EXPECT_EQ(colour, expected.contains({dx, dy}) ? f.colour : 0)
                        << dx << ", " << dy;
                }
            }
        }
    }
}

TEST(glyphs, follow_the_foreground_or_stay_yellow) {
    // Colour 10 is the foreground set before drawing, and 14 is the yellow that v and oval keep
    // regardless.
    const struct {
        glyph g;
        int colour;
    } cases[] = {{all_glyphs[0], 10},
                 {all_glyphs[1], 14},
                 {all_glyphs[2], 14},
                 {all_glyphs[3], 10},
                 {all_glyphs[4], 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.g.name);
        run_scripted(
            [&] {
                set_text_colour(10);
                c.g.draw(10, -10);
            },
            "");
        std::set<int> colours;
        for (const std::uint8_t p : the_display().pixels)
            if (p != 0) colours.insert(p);
        // Comparing the whole set also fails if the glyph drew nothing at all.
        EXPECT_EQ(colours, std::set<int>{c.colour});
    }
}

TEST(glyphs, leave_the_text_cursor_colour_and_text_alone) {
    for (const glyph& g : all_glyphs) {
        SCOPED_TRACE(g.name);
        run_scripted(
            [&] {
                set_text_colour(11);
                locate(7, 33);
                print_text("ab");
                g.draw(-17, 25);
                // Printed without a new locate, so it lands right after "ab" only if the glyph
                // left the cursor alone. Three characters from column 33 end with the cursor in
                // 36.
                print_text("c");
            },
            "");
        const display& d = the_display();
        EXPECT_EQ(d.cursor_row, 7);
        EXPECT_EQ(d.cursor_column, 36);
        EXPECT_EQ(d.foreground, 11);
        EXPECT_EQ(text_row(7), std::string(32, ' ') + "abc");
    }
}

TEST(glyphs, clip_at_every_screen_corner) {
    const world_point corners[] = {{-50, 50}, {50, 50}, {-50, -50}, {50, -50}};
    for (const glyph& g : all_glyphs) {
        for (const world_point corner : corners) {
            SCOPED_TRACE(testing::Message() << g.name << " at " << corner.x << ", " << corner.y);
            EXPECT_TRUE(run_scripted([&] { g.draw(corner.x, corner.y); }, ""));
        }
    }
}

// The bar runs from -29 to -25 at height 24 for all four anchors, so it does not move with the
// sign.
TEST(root_sign, draws_the_first_fraction_bar_wherever_it_stands) {
    const world_point anchors[] = {{-30, 19}, {-9, 4}, {30, -40}, {-50, -50}};
    for (const world_point anchor : anchors) {
        SCOPED_TRACE(testing::Message() << anchor.x << ", " << anchor.y);
        run_scripted(
            [&] {
                set_text_colour(13);
                draw_root_sign(anchor.x, anchor.y);
            },
            "");
        const pixel_point from = to_pixel({-29, 24}), to = to_pixel({-25, 24});
        for (int x = from.x; x <= to.x; ++x) EXPECT_EQ(pixel_at({x, from.y}), 13) << x;
        // The black pixels on both sides show that the bar is no longer than that.
        EXPECT_EQ(pixel_at({from.x - 1, from.y}), 0);
        EXPECT_EQ(pixel_at({to.x + 1, from.y}), 0);
    }
}
