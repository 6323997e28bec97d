#include "frame/graphics.h"
#include "tests/support.h"

#include <gtest/gtest.h>

TEST(world_mapping, rounds_to_the_nearest_pixel) {
    run_scripted([] { set_world_window(-50, 50, 50, -50); }, "");
    const struct {
        world_point p;
        pixel_point expected;
    } cases[] = {
        {{-50, 50}, {0, 0}},     {{50, -50}, {639, 349}}, {{0, 0}, {320, 175}},
        {{-10, 31.5}, {256, 65}}, {{13, 24.5}, {403, 89}}, {{25, 25}, {479, 87}},
    };
    for (const auto& c : cases) EXPECT_EQ(to_pixel(c.p), c.expected) << c.p.x << ", " << c.p.y;
}
