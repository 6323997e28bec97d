#include "lessons/lessons.h"
#include "platform/headless/headless_backend.h"
#include "screen/graphics.h"
#include "screen/text.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The target box is 2.5 m square: at least 16 × 9 pixels.
constexpr int whole_target = 16 * 9;

// Target-coloured pixels in the target's rows, left of the mark at the right edge that shares
// its colour.
int target_pixels(const framebuffer& pixels) {
    const int top = to_pixel({0, -42}).y, bottom = to_pixel({0, -44.5}).y;
    const int mark = to_pixel({48, 0}).x;
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < mark; ++x) count += pixels[y * screen_width + x] == 3;
    return count;
}

// The headless clock, noting for every picture it is shown how much of the target it holds and
// whether the hit had been announced by then.
class recording_backend final : public backend {
  public:
    recording_backend(key_script script, double settle) : clock(std::move(script), settle) {}

    void show(const framebuffer& pixels, const changed_rows& changed) override {
        clock.show(pixels, changed);
        frames.push_back({target_pixels(pixels), text_row(1).find("попал") != std::string::npos});
    }
    void deliver_keys(key_buffer& keys) override { clock.deliver_keys(keys); }
    double now() override { return clock.now(); }
    void wait(double deadline) override { clock.wait(deadline); }

    struct frame {
        int target;
        bool after_hit;
    };
    std::vector<frame> frames;
    headless_backend clock;
};

void demonstration_from_menu() {
    set_text_colour(14);
    run_demonstration();
}

} // namespace

TEST(steady_picture, every_picture_of_a_flight_shows_the_target_until_the_hit) {
    // Each step draws the target, pauses, erases it and draws it again in the next step; no
    // picture may go out between the erase and the redraw. The runs that end in mid-flight end
    // at round times, where a picture taken between the two would have no target.
    const struct {
        std::function<void()> procedure;
        const char* keys;
        double settle;
        bool hit;
    } cases[] = {
        {demonstration_from_menu, "", 3, true},
        {demonstration_from_menu, "", 1, false},
        {demonstration_from_menu, "", 1.5, false},
        {demonstration_from_menu, "", 2, false},
        {run_brief_statement, "\"10.59\" Enter", 3, true},
        {run_brief_statement, "\"12\" Enter", 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + ", settle " + std::to_string(c.settle));
        std::string error;
        recording_backend recorder(*parse_key_script(c.keys, error), c.settle);
        attach_display(recorder);
        try {
            set_graphics_mode();
            c.procedure();
        } catch (const program_end&) {
        }
        // One picture at least for every 10 ms step of the flight.
        EXPECT_GT(recorder.frames.size(), std::size_t(c.settle * 60));
        bool hit = false;
        for (std::size_t i = 0; i < recorder.frames.size(); ++i) {
            hit = hit || recorder.frames[i].after_hit;
            if (!hit) {
                EXPECT_GE(recorder.frames[i].target, whole_target) << "picture " << i;
            }
        }
        EXPECT_EQ(hit, c.hit);
        // What the runner's --screenshot writes: the picture last shown, target and all.
        if (!c.hit) {
            EXPECT_GE(target_pixels(recorder.clock.last_shown()), whole_target);
        }
    }
}
