#include "lessons/lessons.h"
#include "screen/clock.h"
#include "screen/graphics.h"
#include "screen/keyboard.h"
#include "screen/text.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

// The menu hands over with the foreground colour at yellow, the colour of the stars.
void demonstration_from_menu() {
    set_text_colour(14);
    run_demonstration();
}

// A script wait of so many seconds, made of waits of an hour at most.
std::string hours_of_waits(double seconds) {
    std::string script;
    for (; seconds > 3600; seconds -= 3600) script += "wait:3600 ";
    return script + "wait:" + std::to_string(seconds);
}

const std::string stop_hint = "Для прекращения нажмите ПРОБЕЛ";
const std::string hint_and_hit = stop_hint + std::string(40, ' ') + "попал!";

} // namespace

TEST(demonstration, flies_219_steps_to_the_hit_unless_space_stops_it) {
    // Animation steps keep 10 ms deadlines on the virtual clock and each ends with one poll of
    // the keyboard, so a key pressed in the middle of step k is read at the end of step k. A
    // Space half-way through step 219 finds the hit already made (that step reads no key), one
    // half-way through step 218 stops the flight before it.
    const struct {
        const char* keys;
        bool returned;
        const std::string& row_1;
        int trail_pixels; // 0 where the count does not matter
    } cases[] = {
        {"", false, hint_and_hit, 0},
        {"\"abc\" Enter Esc wait:2.5 Enter Esc \"x\"", false, hint_and_hit, 0},
        {"wait:2.185 Space", true, hint_and_hit, 0},
        {"wait:2.175 Space", true, stop_hint, 0},
        {"wait:1.005 Space", true, stop_hint, 0},
        {"Space", true, stop_hint, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(run_scripted(demonstration_from_menu, c.keys, 3), c.returned);
        EXPECT_EQ(text_row(1), c.row_1);
        const bool hit = c.row_1 == hint_and_hit;
        // Stopped, the flight leaves its trail but neither the target nor an explosion.
        EXPECT_EQ(pixels_of_colour(3), 0);
        EXPECT_EQ(colour_at(7.93f, -43) == 14, hit);
        EXPECT_EQ(the_display().foreground, hit ? 15 : 14);
        if (c.trail_pixels > 0)
            EXPECT_EQ(pixels_of_colour(9), c.trail_pixels);
        else
            EXPECT_GT(pixels_of_colour(9), 50);
    }
}

TEST(demonstration, puts_the_stars_on_whole_metres_of_the_upper_right_quarter) {
    std::set<std::pair<int, int>> star_places;
    for (int a = 0; a < 50; ++a)
        for (int b = 0; b < 50; ++b) {
            const pixel_point p = to_pixel({float(b), float(a)});
            star_places.insert({p.x, p.y});
        }
    const int hint_right = 30 * 8, hint_bottom = 14;
    framebuffer first{};
    // The generator is seeded from the clock, so each start time gives other stars.
    for (const double start : {0.0, 1.37, 2.5, 3600.25, 86399.99}) {
        SCOPED_TRACE(start);
        run_scripted(
            [start] {
                wait_seconds_or_key(float(start));
                demonstration_from_menu();
            },
            hours_of_waits(start + 0.5) + " Space");
        const framebuffer& pixels = the_display().pixels;
        int stars = 0;
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x) {
                if (pixels[y * screen_width + x] != 14 || (x < hint_right && y < hint_bottom))
                    continue;
                ++stars;
                EXPECT_TRUE(star_places.count({x, y})) << x << ", " << y;
            }
        // 50 stars, less the repeats and those under the moon.
        EXPECT_GT(stars, 40);
        EXPECT_LE(stars, 50);
        if (start == 0)
            first = pixels;
        else
            EXPECT_NE(pixels, first);
    }
}

TEST(demonstration, ends_with_the_explosion_in_the_target) {
    run_scripted(demonstration_from_menu, "", 3);
    expect_matches_golden("demonstration", the_display().pixels);
}
