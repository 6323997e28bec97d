/*
 * Checks the two halves of sending only changed pixels to the screen: that drawing calls note the
 * pixels they change, and that the notes are narrowed to the right boxes. The drawing tests work
 * on the shared display with a headless backend and compare its pixels and notes around a call.
 * The box tests need no display: they build pictures and notes by hand for differing_boxes, which
 * also brings the shown picture up to date.
 */
#include "platform/changed_bands.h"
#include "screen/graphics.h"
#include "screen/text.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A picture with something everywhere, so that every call below both paints and overpaints.
void busy_picture() {
    // Stripes 5 units wide in colours 1 to 10 alternate with gaps of 5 units, and the circle and
    // the word lie across them, so a call meets both bare and painted pixels.
    set_world_window(-50, 50, 50, -50);
    for (int i = 0; i < 10; ++i) fill_box({-50.f + 10 * i, 50}, {-45.f + 10 * i, -50}, i + 1);
    draw_circle({0, 0}, 20, 15);
    locate(3, 5);
    print_text("Баллистика");
}

// The pixels that differ between two pictures and lie outside the changed rows.
int changes_not_noted(const framebuffer& before, const framebuffer& after,
                      const changed_rows& changed) {
    int missed = 0;
    for (int y = 0; y < screen_height; ++y) {
        const changed_rows::span& s = changed.rows[std::size_t(y)];
        // The rows that count run from top up to bottom, bottom excluded like a span's last; a
        // span outside them notes nothing. Noting too much is no mistake here, since only missed
        // pixels are counted.
        const bool in_rows = y >= changed.top && y < changed.bottom;
        for (int x = 0; x < screen_width; ++x) {
            const std::size_t at = std::size_t(y) * screen_width + std::size_t(x);
            if (before[at] != after[at] && !(in_rows && x >= s.first && x < s.last)) ++missed;
        }
    }
    return missed;
}

// `count` words of 1 × 2 pixels 20 columns apart on each of the lines starting at `tops`.
std::vector<screen_rect> words(int count, const std::vector<int>& tops) {
    std::vector<screen_rect> boxes;
    // words(17, {0, 20}) puts the last box of each line at x = 320, so a box round a whole line is
    // 321 pixels wide.
    for (int top : tops)
        for (int i = 0; i < count; ++i) boxes.push_back({20 * i, top, 1, 2});
    return boxes;
}

// The tops of `count` lines 10 rows apart.
std::vector<int> lines(int count) {
    std::vector<int> tops;
    for (int i = 0; i < count; ++i) tops.push_back(10 * i);
    return tops;
}

} // namespace

// A change the drawing calls fail to note never reaches the screen: the backends send on only
// what was noted.
TEST(changed_rows, every_drawing_call_notes_each_pixel_it_changes) {
    // Several shapes reach past the window of -50 to 50 that busy_picture sets, such as the line
    // from x = -60 to 55, so the notes for a shape cut at the edge are checked as well.
    const struct {
        const char* name;
        std::function<void()> draw;
    } cases[] = {
        {"line",
         [] {
             draw_line({-60, 40}, {55, -45}, 12);
         }},
        {"box",
         [] {
             draw_box({-30, 30}, {60, -10}, 0);
         }},
        {"filled box",
         [] {
             fill_box({-70, 10}, {70, -70}, 2);
         }},
        {"circle",
         [] {
             draw_circle({45, 0}, 12, 9, 2);
         }},
        {"flood fill",
         [] {
             flood_fill({0, 0}, 4, 15);
         }},
        {"point and erase",
         [] {
             plot_point({48, 48}, 14), erase_point({-48, -48});
         }},
        {"pen path", [] { draw_pen_path("c14r5d5l10u20"); }},
        {"text", [] { locate(25, 75), print_text("конец строки"); }},
        {"scrolling", [] { locate(24, 1), print_line("прокрутка"), print_line("ещё"); }},
        {"clear", [] { clear_screen(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        framebuffer before{}, after{};
        changed_rows noted;
        run_scripted(
            [&] {
                busy_picture();
                // The background goes to the backend first: were its notes still pending, they
                // could cover a pixel that c.draw failed to note.
                show_if_changed();
                before = the_display().pixels;
                c.draw();
                after = the_display().pixels;
                noted = the_display().changed;
                show_if_changed();
            },
            "");
        // A call that painted nothing would have nothing to miss and would pass the next check for
        // no reason.
        EXPECT_TRUE(before != after);
        EXPECT_EQ(changes_not_noted(before, after, noted), 0);
        const auto& shown = dynamic_cast<headless_backend&>(*the_display().platform).last_shown();
        EXPECT_TRUE(shown == after);
    }
}

TEST(changed_rows, a_fresh_display_shows_its_first_picture_whole) {
    run_scripted([] { fill_box({-50, 50}, {50, -50}, 5); }, "");
    show_if_changed();
    backend& platform = *the_display().platform;
    attach_display(platform);
    // Only a point is drawn after the display is attached anew, yet the backend must end up with
    // the whole picture.
    plot_point({0, 0}, 3);
    show_if_changed();
    EXPECT_TRUE(dynamic_cast<headless_backend&>(platform).last_shown() == the_display().pixels);
}

// Each case: boxes of one colour on black before and after, what the drawing noted as changed
// (whole rows of the given boxes), and the boxes of what differs.
TEST(differing_boxes, boxes_only_the_pixels_that_differ_from_the_picture_shown) {
    // Boxes are x, y, width and height. A 37-pixel target moving from column 100 to 101 differs
    // only in columns 100 and 137, hence two boxes one pixel wide. Past 32 boxes they merge: 34
    // words on two lines become 2 boxes, 33 words on 33 lines one.
    const struct {
        const char* name;
        std::vector<screen_rect> before, after, changed, boxes;
    } cases[] = {
        {"nothing noted", {}, {{10, 3, 5, 2}}, {}, {}},
        {"a target erased and drawn again in its place",
         {{10, 3, 5, 2}},
         {{10, 3, 5, 2}},
         {{10, 3, 5, 2}},
         {}},
        {"a small target moved a pixel: one box from edge to edge",
         {{10, 3, 5, 2}},
         {{11, 3, 5, 2}},
         {{10, 3, 6, 2}},
         {{10, 3, 6, 2}}},
        {"a wide target moved a pixel: its two edges",
         {{100, 3, 37, 28}},
         {{101, 3, 37, 28}},
         {{100, 3, 38, 28}},
         {{100, 3, 1, 28}, {137, 3, 1, 28}}},
        {"a whole row noted, narrowed to the pixels that differ",
         {},
         {{30, 5, 2, 1}},
         {{0, 5, 640, 1}},
         {{30, 5, 2, 1}}},
        {"adjacent rows, as wide as both",
         {},
         {{10, 3, 4, 1}, {8, 4, 2, 1}},
         {{0, 3, 20, 2}},
         {{8, 3, 6, 2}}},
        {"a row between splits",
         {},
         {{7, 2, 1, 1}, {9, 4, 3, 1}},
         {{0, 1, 20, 4}},
         {{7, 2, 1, 1}, {9, 4, 3, 1}}},
        {"a run that would widen a box by more than a cell starts its own",
         {},
         {{100, 0, 2, 10}, {50, 10, 100, 1}},
         {{0, 0, 640, 11}},
         {{100, 0, 2, 10}, {50, 10, 100, 1}}},
        {"a shape widening a little each row stays one box",
         {},
         {{10, 0, 2, 1}, {5, 1, 12, 1}, {0, 2, 22, 1}},
         {{0, 0, 640, 3}},
         {{0, 0, 22, 3}}},
        {"thirty-two boxes stay", {}, words(32, {0}), {{0, 0, 640, 350}}, words(32, {0})},
        {"more, as words on lines, become a box a line",
         {},
         words(17, {0, 20}),
         {{0, 0, 640, 350}},
         {{0, 0, 321, 2}, {0, 20, 321, 2}}},
        {"more lines than that become one box",
         {},
         words(1, lines(33)),
         {{0, 0, 640, 350}},
         {{0, 0, 1, 322}}},
    };
    const auto picture_of = [](const std::vector<screen_rect>& boxes) {
        framebuffer pixels{};
        for (const screen_rect& box : boxes)
            for (int y = box.y; y < box.y + box.h; ++y)
                for (int x = box.x; x < box.x + box.w; ++x)
                    pixels[std::size_t(y) * screen_width + std::size_t(x)] = 4;
        return pixels;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const framebuffer picture = picture_of(c.after);
        framebuffer shown = picture_of(c.before);
        changed_rows changed;
        // The end column is excluded: the box {10, 3, 5, 2} becomes add(3, 10, 15) and add(4, 10,
        // 15).
        for (const screen_rect& box : c.changed)
            for (int y = box.y; y < box.y + box.h; ++y) changed.add(y, box.x, box.x + box.w);
        EXPECT_EQ(differing_boxes(picture, shown, changed), c.boxes);
        // With nothing noted, the shown picture is left alone even though it differs, as in the
        // first case, so only the other cases must end up equal.
        if (!c.changed.empty()) {
            EXPECT_TRUE(shown == picture);
        }
        // Once shown, nothing differs.
        EXPECT_TRUE(differing_boxes(picture, shown, changed).empty());
    }
}
