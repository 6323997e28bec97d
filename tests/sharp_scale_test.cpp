#include "platform/palette.h"
#include "platform/sharp_scale.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A picture whose every pixel differs from its neighbours, so a sample from the wrong pixel shows.
std::unique_ptr<framebuffer> checkered() {
    auto pixels = std::make_unique<framebuffer>();
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            (*pixels)[std::size_t(y * screen_width + x)] = std::uint8_t((x + 3 * y) % 16);
    return pixels;
}

} // namespace

// At the picture's own size and at whole multiples the result is the picture itself, each pixel
// a block of exactly one colour.
TEST(sharp_scale, whole_multiples_are_exact_blocks) {
    const auto pixels = checkered();
    for (const int factor : {1, 2, 3}) {
        const int w = screen_width * factor, h = screen_height * factor;
        std::vector<std::uint32_t> out(std::size_t(w * h));
        sharp_scale(*pixels, ega_palette, w, h, out.data(), w);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                wrong +=
                    out[std::size_t(y * w + x)] !=
                    (0xFF000000u |
                     ega_palette[(*pixels)[std::size_t(y / factor * screen_width + x / factor)]]);
        EXPECT_EQ(wrong, 0) << "factor " << factor;
    }
}

// In between, only the seams between source pixels are blended: every output pixel is either a
// palette colour of one of the two nearest source pixels or a mix of exactly those.
TEST(sharp_scale, in_between_sizes_blend_only_at_seams) {
    framebuffer pixels{};
    for (int x = 320; x < screen_width; ++x)
        for (int y = 0; y < screen_height; ++y) pixels[std::size_t(y * screen_width + x)] = 15;
    const struct {
        int w, h;
    } sizes[] = {{1280, 960}, {1440, 1080}, {800, 600}, {1024, 768}, {467, 350}, {1, 1}};
    for (const auto& s : sizes) {
        std::vector<std::uint32_t> out(std::size_t(s.w * s.h) + 1, 0x12345678u);
        sharp_scale(pixels, ega_palette, s.w, s.h, out.data(), s.w);
        EXPECT_EQ(out.back(), 0x12345678u) << "wrote past the end at " << s.w << " x " << s.h;
        int blended_columns = 0;
        for (int x = 0; x < s.w; ++x) {
            const std::uint32_t c = out[std::size_t(x)];
            if (c != 0xFF000000u && c != 0xFFFFFFFFu) ++blended_columns;
            for (int y = 1; y < s.h; ++y)
                ASSERT_EQ(out[std::size_t(y * s.w + x)], c) << s.w << " x " << s.h << " at " << x;
        }
        EXPECT_LE(blended_columns, 1) << s.w << " x " << s.h;
    }
}

// The window redraws only what changed, with one scaler for as long as its size stays: scaling
// the changed part over the old result must give exactly the whole new picture, blended seams
// around the change and the screen's edges included.
TEST(sharp_scale, a_changed_part_completes_the_whole_picture) {
    const screen_rect changes[] = {
        {320, 175, 1, 1}, {0, 0, 1, 1}, {639, 349, 1, 1}, {0, 200, 640, 1}, {100, 300, 17, 9},
    };
    const struct { int w, h; } sizes[] = {{933, 700}, {1280, 960}, {640, 350}, {467, 350}};
    const auto before = checkered();
    for (const auto& s : sizes) {
        sharp_scaler scaler(s.w, s.h);
        for (const auto& change : changes) {
            auto after = std::make_unique<framebuffer>(*before);
            for (int y = change.y; y < change.y + change.h; ++y)
                for (int x = change.x; x < change.x + change.w; ++x)
                    (*after)[std::size_t(y * screen_width + x)] ^= 9;
            std::vector<std::uint32_t> whole(std::size_t(s.w * s.h)), part(whole.size());
            sharp_scale(*after, ega_palette, s.w, s.h, whole.data(), s.w);
            sharp_scale(*before, ega_palette, s.w, s.h, part.data(), s.w);
            const screen_rect drawn =
                scaler.scale_part(*after, ega_palette, change, part.data(), s.w);
            SCOPED_TRACE(testing::Message()
                         << s.w << " x " << s.h << ", change at " << change.x << ", " << change.y);
            EXPECT_TRUE(part == whole);
            // Little more than the change itself is drawn again.
            EXPECT_LE(drawn.w, (change.w + 2) * ((s.w + 639) / 640));
            EXPECT_LE(drawn.h, (change.h + 2) * ((s.h + 349) / 350));
        }
    }
}
