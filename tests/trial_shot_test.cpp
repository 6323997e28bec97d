#include "lessons/lessons.h"
#include "lessons/problem.h"
#include "lessons/scene.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/key_script.h"
#include "screen/graphics.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The headless clock with a look at the verdict cells of row 1 whenever the program waits.
// The flight waits at least once in every step, so each "промазал" is seen before the next
// step can print it again; the watch then forgets the word (in the text record only, not on
// the screen) so that the next print counts anew. The first sight of "попал" comes at the first
// poll of the continue prompt, right after the pause of the step that hit: typing the speed
// takes no virtual time, so the flight starts at 0 and, with steps on fixed 10 ms deadlines,
// that time tells the step.
class verdict_watch final : public backend {
  public:
    verdict_watch(key_script script, double settle) : clock(std::move(script), settle) {}

    void show(const framebuffer& pixels, const changed_rows& changed) override {
        clock.show(pixels, changed);
    }
    void deliver_keys(key_buffer& keys) override { clock.deliver_keys(keys); }
    double now() override { return clock.now(); }
    void wait(double deadline) override {
        look();
        clock.wait(deadline);
    }

    std::optional<long> hit_step;
    int misses = 0;

  private:
    void look() {
        const std::string row = text_row(1);
        if (row.find("промазал") != std::string::npos) {
            ++misses;
            auto& cells = the_display().text[0];
            std::fill(cells.begin() + 70, cells.end(), 0);
        } else if (row.find("попал") != std::string::npos && !hit_step) {
            hit_step = std::lround(clock.now() / 0.01);
        }
    }

    headless_backend clock;
};

std::unique_ptr<verdict_watch> watch;

// Types the speed on the brief statement and lets the trial fly for 3 s of virtual time, far
// past the steps in which the shell is level with the target.
const verdict_watch& watch_trial(const std::string& typed) {
    std::string error;
    auto keys = parse_key_script("\"" + typed + "\" Enter", error);
    watch = std::make_unique<verdict_watch>(std::move(*keys), 3);
    attach_display(*watch);
    try {
        set_graphics_mode();
        run_brief_statement();
        ADD_FAILURE() << "the brief statement returned, though no Esc was pressed";
    } catch (const program_end&) {
    }
    return *watch;
}

const std::string stop_prompt = "нажмите ПРОБЕЛ(остановка) или ESC(выход в меню)";
const std::string continue_prompt = "нажмите ПРОБЕЛ(продолжение) или ESC(выход в меню)";

} // namespace

TEST(trial_shot, hits_in_the_step_the_target_speed_gives_or_says_how_often_it_missed) {
    const struct {
        const char* typed;
        std::optional<long> hit_step;
        int misses;
    } cases[] = {
        // The ends of the interval of hits.
        {"9.238", std::nullopt, 15},
        {"9.239", 219, 0},
        {"10", 219, 0},
        {"10.59", 220, 0},
        {"11", 235, 0},
        {"11.07", 237, 0},
        // Just too fast: the target stays 0.2 m to 3 m ahead of the shell while it is level with
        // the target, and the miss is said once, as the shell comes down past the target's
        // bottom. 11.11 brings the locomotive's near end to where the shell lands.
        {"11.08", std::nullopt, 1},
        {"11.11", std::nullopt, 1},
        {"11.84", std::nullopt, 1},
        {"11.85", std::nullopt, 1},
        {"12", std::nullopt, 7},
        // Far off in every step from 219 to 237, in which the shell is level with the target.
        {"0", std::nullopt, 19},
        {"40", std::nullopt, 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const verdict_watch& seen = watch_trial(c.typed);
        EXPECT_EQ(seen.hit_step, c.hit_step);
        EXPECT_EQ(seen.misses, c.misses);
        EXPECT_EQ(text_row(10),
                  std::string(29, ' ') + (c.hit_step ? continue_prompt : stop_prompt));
    }
}

TEST(trial_shot, space_leaves_the_scene_whole_but_for_the_first_trace_points) {
    // An entry the character check rejects leaves the screen as it stands before a shot.
    run_scripted(run_brief_statement, "\"x\" Enter", 0.5);
    const framebuffer before = the_display().pixels;

    // The first nine trace points fall on and beside the cannon and are never erased.
    std::vector<pixel_point> first_trace;
    float t = 0.01f;
    for (int step = 1; step <= 9; ++step, t = t + 0.01f)
        first_trace.push_back(to_pixel(shell_position(variant_problem(0), t)));
    // The trial draws the post of the mark down to the plain, over the plain's last pixels.
    const int plain_row = to_pixel({0, -45}).y;
    const int post_left = to_pixel({48, -45}).x;

    // A stop in mid-flight, one after the misses with the shell under the plain, and a hit
    // continued with Space: each clean-up starts the next input on an intact scene.
    for (const char* keys : {"\"10\" Enter wait:1.005 Space", "\"0\" Enter wait:2.6 Space",
                             "\"10.59\" Enter wait:3 Space"}) {
        SCOPED_TRACE(keys);
        EXPECT_FALSE(run_scripted(run_brief_statement, keys, 0.5));
        const framebuffer& after = the_display().pixels;
        int trace_left = 0;
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x) {
                const int i = y * screen_width + x;
                if (after[i] == before[i]) continue;
                if (std::find(first_trace.begin(), first_trace.end(), pixel_point{x, y}) !=
                    first_trace.end()) {
                    EXPECT_EQ(after[i], 4) << x << ", " << y;
                    ++trace_left;
                } else {
                    EXPECT_TRUE(y == plain_row && x >= post_left && after[i] == 3)
                        << x << ", " << y;
                }
            }
        EXPECT_GT(trace_left, 0);
        EXPECT_EQ(text_row(1), "ДАНО:");
        EXPECT_EQ(text_row(10), "");
    }
}

TEST(trial_shot, esc_goes_back_to_the_menu_leaving_the_trial_on_the_screen) {
    const struct {
        const char* keys;
        const std::string& prompt;
        const char* verdict;
        bool target_shown;
    } cases[] = {
        {"\"10\" Enter wait:1.005 Esc", stop_prompt, "", false},
        // In step 226 the standing target is far off, so it is drawn again beside the word.
        {"\"0\" Enter wait:2.255 Esc", stop_prompt, "промазал", true},
        {"\"0\" Enter wait:2.6 Esc", stop_prompt, "промазал", false},
        {"\"10.59\" Enter wait:3 Esc", continue_prompt, "попал", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_TRUE(run_scripted(run_brief_statement, c.keys));
        EXPECT_EQ(text_row(1),
                  std::string("ДАНО:") + (*c.verdict ? std::string(65, ' ') + c.verdict : ""));
        EXPECT_EQ(text_row(10), std::string(29, ' ') + c.prompt);
        EXPECT_EQ(colour_at(-13.75f, -43.25f) == 3, c.target_shown);
        EXPECT_GT(pixels_of_colour(4), 50);
    }
}

TEST(trial_shot, ends_a_hit_with_the_explosion_and_the_continue_prompt) {
    run_scripted(run_brief_statement, "\"10.59\" Enter", 3);
    expect_matches_golden("trial_hit", the_display().pixels);
}

TEST(trial_shot, a_target_passing_the_right_edge_mark_leaves_it_whole) {
    run_scripted(run_brief_statement, "\"x\" Enter", 0.5);
    const framebuffer before = the_display().pixels;
    const pixel_point top_left = to_pixel({45, -40}), bottom_right = to_pixel({50, -44.9});
    // At 40 m/s the target reaches the mark after 1.5 s; stopped in mid-pass and after it.
    for (const char* keys : {"\"40\" Enter wait:1.6 Space", "\"40\" Enter wait:3 Space"}) {
        SCOPED_TRACE(keys);
        run_scripted(run_brief_statement, keys, 0.5);
        for (int y = top_left.y; y <= bottom_right.y; ++y)
            for (int x = top_left.x; x < screen_width; ++x)
                EXPECT_EQ(the_display().pixels[y * screen_width + x], before[y * screen_width + x])
                    << x << ", " << y;
    }
}
