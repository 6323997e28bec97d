/*
 * Checks how world coordinates become pixels and what the drawing calls leave on a screen of 640
 * by 350 pixels. Except in the graphics_mode test, drawing goes through in_shared_window, which
 * fixes the world window first so that expected pixels can be worked out by hand. The display
 * keeps its state after the scripted run ends, so checks read pixels, pen and mapping afterwards.
 */
#include "screen/graphics.h"
#include "screen/text.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

void in_shared_window(const std::function<void()>& draw) {
    run_scripted(
        [&] {
            set_world_window(-50, 50, 50, -50);
            draw();
        },
        "");
}

// Takes screen pixels, with y growing downwards, where colour_at takes world coordinates. World
// (0, 0) is pixel (320, 175) in the shared window.
int pixel(int x, int y) {
    return pixel_at({x, y});
}

} // namespace

TEST(world_mapping, rounds_to_the_nearest_pixel) {
    in_shared_window([] {});
    // For (-10, 31.5), x is 40 × 6.39 = 255.6, so 256, and y is 18.5 × 3.49 = 64.6, so 65. The
    // last point lies outside the window and must keep its negative pixels rather than be clamped
    // to the edge.
    const struct {
        world_point p;
        pixel_point expected;
    } cases[] = {
        {{-50, 50}, {0, 0}},      {{50, -50}, {639, 349}}, {{0, 0}, {320, 175}},
        {{-10, 31.5}, {256, 65}}, {{13, 24.5}, {403, 89}}, {{25, 25}, {479, 87}},
        {{-60, 60}, {-64, -35}},
    };
    for (const auto& c : cases) EXPECT_EQ(to_pixel(c.p), c.expected) << c.p.x << ", " << c.p.y;
}

TEST(world_mapping, takes_each_pair_smaller_first_and_keeps_the_pen) {
    in_shared_window([] {
        plot_point({10, 10});
        // Both pairs are given in the opposite order to the shared window, yet the mapping must
        // not be mirrored. The pen was placed before this call and stays at the same pixel.
        set_world_window(50, -50, -50, 50);
    });
    EXPECT_EQ(to_pixel({-50, 50}), (pixel_point{0, 0}));
    EXPECT_EQ(the_display().pen_x, to_pixel({10, 10}).x);
}

TEST(graphics_mode, only_the_first_selection_changes_anything) {
    run_scripted(
        [] {
            // Colour, cursor and a painted box are set up before the mode is selected, so a reset
            // of any of them would show in the checks below.
            set_text_colour(4);
            locate(5, 7);
            fill_box({0, 0}, {1, 1}, 3);
            set_graphics_mode();
        },
        "");
    const display& d = the_display();
    EXPECT_EQ(d.foreground, 4);
    EXPECT_EQ(d.cursor_row, 5);
    EXPECT_EQ(d.cursor_column, 7);
    EXPECT_EQ(colour_at(0.5, 0.5), 3);
}

TEST(circles, radii_follow_the_aspect) {
    const struct {
        // An aspect of 0 gives the flattened shape, 187 ÷ 256 as high as it is wide. With 2 the
        // circle is twice as high as wide: radius 1 gives 6 pixels down and 6 ÷ 2 = 3 across.
        float radius, aspect;
        int across, down;
    } cases[] = {
        {2, 0, 13, 9},  // 2 × 6.39 = 12.78 across, 13 × 187 ÷ 256 = 9.5 down
        {1, 0, 6, 4},   // the title's lamps
        {3, 0, 19, 14}, // the explosion's
        {0.5, 2, 2, 3}, // the subscript nought: upright
        {1, 2, 3, 6},
    };
    for (const auto& c : cases) {
        in_shared_window([&] { draw_circle({0, 0}, c.radius, 15, c.aspect); });
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << ", aspect " << c.aspect);
        EXPECT_EQ(pixel(320 + c.across, 175), 15);
        EXPECT_EQ(pixel(320 - c.across, 175), 15);
        // The pixel just past the rim must be blank, which pins the radius exactly instead of only
        // proving that something was drawn there.
        EXPECT_EQ(pixel(320 + c.across + 1, 175), 0);
        EXPECT_EQ(pixel(320, 175 - c.down), 15);
        EXPECT_EQ(pixel(320, 175 + c.down), 15);
        EXPECT_EQ(pixel(320, 175 - c.down - 1), 0);
        EXPECT_EQ(pixel(320, 175), 0);
    }
}

TEST(circles, outline_is_closed_so_a_fill_stays_inside) {
    in_shared_window([] {
        draw_circle({0, 0}, 3, 15);
        flood_fill({0, 0}, 4, 15);
    });
    EXPECT_EQ(pixel(320, 175), 4);
    EXPECT_EQ(pixel(320 + 25, 175), 0);
    EXPECT_EQ(pixel(320, 175 + 20), 0);
    int outside_red = 0;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            if (pixel(x, y) == 4 &&
                ((x - 320) * (x - 320) / 400.0 + (y - 175) * (y - 175) / 225.0) > 1)
                ++outside_red;
    EXPECT_EQ(outside_red, 0);
}

TEST(flood_fill, stops_at_the_border_colour_only) {
    in_shared_window([] {
        draw_box({-10, 10}, {10, -10}, 2);
        fill_box({-2, 2}, {2, -2}, 5); // another colour inside is painted over
        flood_fill({0, 0}, 3, 2);
    });
    EXPECT_EQ(colour_at(0, 0), 3);
    EXPECT_EQ(colour_at(-9, 9), 3);
    EXPECT_EQ(colour_at(-10, 10), 2);
    EXPECT_EQ(colour_at(-11, 0), 0);
}

TEST(flood_fill, does_nothing_off_screen_or_on_the_border_colour) {
    // The seeds are left of the screen, above it (y = 51 maps to row -3) and on the left side of
    // the box, which already has the border colour.
    const world_point seeds[] = {{-60, 0}, {0, 51}, {-10, 0}};
    for (const auto seed : seeds) {
        in_shared_window([&] {
            draw_box({-10, 10}, {10, -10}, 2);
            flood_fill(seed, 3, 2);
        });
        EXPECT_EQ(pixels_of_colour(3), 0) << seed.x << ", " << seed.y;
    }
}

TEST(pen_paths, step_one_pixel_and_keep_the_last_colour) {
    in_shared_window([] {
        plot_point({0, 0}, 6);
        // The four single steps walk a square back to the start in colour 6, taken over from
        // plot_point. After c12 the first l also repaints the pixel it starts from, so (0, 0) ends
        // up as 12 and not 6.
        draw_pen_path("r d l u c12 ll");
    });
    std::set<std::pair<int, int>> six, twelve;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) {
            if (pixel(x, y) == 6) six.insert({x - 320, y - 175});
            if (pixel(x, y) == 12) twelve.insert({x - 320, y - 175});
        }
    EXPECT_EQ(six, (std::set<std::pair<int, int>>{{1, 0}, {1, 1}, {0, 1}}));
    EXPECT_EQ(twelve, (std::set<std::pair<int, int>>{{0, 0}, {-1, 0}, {-2, 0}}));
    EXPECT_EQ(the_display().pen_x, 318);
}

TEST(drawing, clips_at_every_edge) {
    in_shared_window([] {
        draw_line({-80, -80}, {80, 80}, 1);
        draw_line({-80, 0}, {80, 0}, 1);
        draw_box({-70, 70}, {70, -70}, 2);
        fill_box({45, 45}, {70, 70}, 3);
        draw_circle({-50, -50}, 4, 4);
        // Only a quarter of the circle is on the screen, so the fill is held in by the arc on one
        // side and the screen's edges on the others.
        flood_fill({-49.9, -49.9}, 5, 4);
        plot_point({50, 50}, 6);
        // This leaves the pen off the screen at x = 645, and the path that follows starts from
        // there.
        plot_point({51, 0}, 7);
        draw_pen_path("c8 uuuuu");
    });
    EXPECT_EQ(pixel(639, 0), 6);
    EXPECT_EQ(pixel(0, 349), 5);
    EXPECT_EQ(pixel(0, 175), 1);
    EXPECT_EQ(pixel(639, 175), 1);
}

TEST(drawing, boxes_end_the_pen_at_their_second_corner) {
    in_shared_window([] { fill_box({-20, 10}, {-10, 0}, 2); });
    EXPECT_EQ(the_display().pen_x, to_pixel({-10, 0}).x);
    EXPECT_EQ(the_display().pen_y, to_pixel({-10, 0}).y);
    // Clearing also moves the pen, to the centre of the screen.
    in_shared_window([] { clear_screen(); });
    EXPECT_EQ(the_display().pen_x, 320);
    EXPECT_EQ(the_display().pen_y, 175);
}

// Boxes are filled a row at a time; each must paint exactly the pixels that setting them one by
// one would, clipped at every edge, and count as drawing only when a pixel really changed.
TEST(fill_box, paints_what_a_pixel_by_pixel_fill_paints) {
    const struct {
        world_point p1, p2;
        int colour;
    } cases[] = {
        {{-10, 10}, {10, -10}, 4},    // inside
        {{10, -10}, {-10, 10}, 4},    // corners the other way round
        {{-70, 70}, {-45, 45}, 5},    // over the top left corner
        {{45, -45}, {70, -70}, 6},    // over the bottom right corner
        {{-80, 80}, {80, -80}, 9},    // over the whole screen and beyond
        {{-50, 0}, {-50, 0}, 12},     // one pixel on the left edge
        {{50, 50}, {50, -50}, 13},    // the rightmost column
        {{-60, -20}, {-55, -30}, 14}, // wholly off the screen
        {{0, 0}, {1, 1}, 7},          // already in the background's colour there
    };
    // Vertical stripes of every colour, so that some rows already hold the fill colour in part.
    auto background = [](int x, int y) { return std::uint8_t((x / 3 + (y / 50) * 7) % 16); };
    for (const auto& c : cases) {
        framebuffer expected{};
        bool changed = false;
        // The background and the expected picture are built inside the run, since to_pixel needs
        // the shared window to be in force.
        in_shared_window([&] {
            display& d = the_display();
            for (int y = 0; y < screen_height; ++y)
                for (int x = 0; x < screen_width; ++x)
                    d.pixels[y * screen_width + x] = background(x, y);
            const pixel_point a = to_pixel(c.p1), b = to_pixel(c.p2);
            expected = d.pixels;
            for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
                for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x)
                    if (x >= 0 && y >= 0 && x < screen_width && y < screen_height) {
                        // The comparison has to come before the write on the next line; afterwards
                        // the two would always be equal and changed would stay false.
                        changed |= expected[y * screen_width + x] != c.colour;
                        expected[y * screen_width + x] = std::uint8_t(c.colour);
                    }
            // The flags are cleared last, so that they report on fill_box alone. A box wholly off
            // the screen must leave both false.
            d.dirty = d.drawn_since_poll = false;
            fill_box(c.p1, c.p2, c.colour);
        });
        SCOPED_TRACE(testing::Message()
                     << "box " << c.p1.x << ", " << c.p1.y << " to " << c.p2.x << ", " << c.p2.y);
        EXPECT_TRUE(the_display().pixels == expected);
        EXPECT_EQ(the_display().dirty, changed);
        EXPECT_EQ(the_display().drawn_since_poll, changed);
    }
}
