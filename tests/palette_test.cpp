/*
 * Measures the contrast of the projector palette's drawing colours against its background, colour
 * 0, and requires 4.5 for text and 3 for shapes.
 */
#include "platform/palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// WCAG's relative luminance of an 0xRRGGBB colour.
double luminance(std::uint32_t colour) {
    double sum = 0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (int c = 0; c < 3; ++c) {
        // The shift is 16, 8 and 0 in turn, taking red, green and blue to match the weights.
        const double v = double((colour >> (16 - 8 * c)) & 255) / 255;
        sum += weights[c] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return sum;
}

double contrast(std::uint32_t a, std::uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    // Dividing the lighter by the darker makes the order of the arguments irrelevant.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST(projector_palette, keeps_text_and_the_flight_clear_of_the_light_background) {
    // Every text cell is printed on colour 0.
    const struct {
        int index;
        const char* what;
        double least;
    } cases[] = {
        {14, "text, the stars and the explosion", 4.5},
        {15, "text", 4.5},
        {9, "text, the frame of the menu and the demonstration's trace and shell", 4.5},
        {4, "the trial's trace and shell, and the explosion", 3},
        {3, "the target", 3},
    };
    const std::uint32_t background = projector_palette[0];
    // Above 0.8, a ratio of 4.5 is reachable only by darker colours, since even white gives at
    // most 1.05 / 0.85 = 1.24.
    EXPECT_GT(luminance(background), 0.8) << "a light background";
    for (const auto& c : cases)
        EXPECT_GE(contrast(projector_palette[c.index], background), c.least) << c.what;
    EXPECT_DOUBLE_EQ(contrast(0x000000, 0xFFFFFF), 21);
}
