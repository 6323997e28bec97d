/*
 * Runs screen code without a window, on a display driven by scripted keys and a virtual clock, and
 * lets tests look at the text and pixels it leaves behind. run_scripted replaces the shared
 * backend and attaches the display to it, so virtual_time needs a run before it and reads the
 * latest one. Pictures are compared with PNG references, and a mismatch becomes a test failure
 * with the actual picture written beside the reference.
 */
#include "tests/support.h"

#include "platform/palette.h"
#include "platform/png_file.h"
#include "screen/graphics.h"
#include "screen/text.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

std::unique_ptr<headless_backend> platform;

// Decodes any PNG to 0xRRGGBB per pixel; nothing if it is missing or not 640 × 350.
std::optional<std::vector<std::uint32_t>> read_png_rgb(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    // Set once the header is read, this makes libpng convert grey or palette images to the three
    // bytes per pixel that the loop below indexes.
    image.format = PNG_FORMAT_RGB;
    if (image.width != screen_width || image.height != screen_height) {
        png_image_free(&image);
        return std::nullopt;
    }
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    // This call releases the image's internals itself, on failure too, so only the wrong-size
    // return above needs png_image_free.
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return std::nullopt;
    std::vector<std::uint32_t> rgb(screen_width * screen_height);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = std::uint32_t(bytes[3 * i]) << 16 | std::uint32_t(bytes[3 * i + 1]) << 8 |
                 bytes[3 * i + 2];
    return rgb;
}

} // namespace

bool run_scripted(const std::function<void()>& procedure, std::string_view script, double settle) {
    std::string error;
    auto keys = parse_key_script(script, error);
    if (!keys) {
        ADD_FAILURE() << error;
        return false;
    }
    platform = std::make_unique<headless_backend>(std::move(*keys), settle);
    attach_display(*platform);
    try {
        set_graphics_mode();
        procedure();
        return true;
    } catch (const program_end&) {
        // The end of the script's time arrives as this exception, thrown out of the procedure; the
        // display keeps its state for the test.
        return false;
    }
}

double virtual_time() {
    return platform->now();
}

std::string text_row(int row) {
    return text_row_utf8(the_display(), row);
}

void expect_matches_golden(const std::string& name, const framebuffer& pixels) {
    const std::string reference = std::string(GOLDEN_DIR) + "/" + name + ".png";
    const std::string actual = std::string(GOLDEN_DIR) + "/" + name + "-ACTUAL.png";
    const auto expected = read_png_rgb(reference);
    int differing = 0, first = -1;
    if (expected) {
        // The count goes up only on a mismatch, so first keeps the earliest index: 1290 = 2 × 640
        // + 10 is reported as (10, 2).
        for (int i = 0; i < screen_width * screen_height; ++i)
            if ((*expected)[i] != ega_palette[pixels[i] & 15] && differing++ == 0) first = i;
    }
    if (expected && differing == 0) {
        std::remove(actual.c_str());
        return;
    }
    std::string error;
    write_png(actual, pixels, error);
    if (!expected)
        ADD_FAILURE() << "no reference picture " << reference << "; see " << actual;
    else
        ADD_FAILURE() << differing << " pixels differ from " << reference << ", the first at ("
                      << first % screen_width << ", " << first / screen_width << "); see "
                      << actual;
}

int colour_at(float x, float y) {
    return pixel_at(to_pixel({x, y}));
}

int pixels_of_colour(int colour) {
    const framebuffer& pixels = the_display().pixels;
    return int(std::count(pixels.begin(), pixels.end(), colour));
}

void from_the_menu(void (*screen)()) {
    set_text_colour(14);
    screen();
}
