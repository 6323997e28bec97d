#include "lessons/lessons.h"
#include "screen/display.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using shot = std::tuple<std::string, float, bool>;

std::vector<shot> logged_shots() {
    std::vector<shot> shots;
    for (const trial_shot_entry& s : the_display().trial_shots)
        shots.emplace_back(s.typed, s.speed, s.hit);
    return shots;
}

} // namespace

// Every trial shot is logged once, with the entry as typed and the speed it flew: a flight
// stopped with Space or left with Esc before any verdict is a shot without a hit; a rejected
// entry is no shot.
TEST(trial_log, keeps_each_shot_as_typed_flown_and_judged) {
    run_scripted(run_brief_statement,
                 "\"41\" Enter \"12\" Enter wait:0.5 Space \"10.59\" Enter wait:4 Space "
                 "\"10.5.\" Enter wait:0.5 Space \"   \" Enter wait:0.5 Space "
                 "\" 9.5\" Enter wait:0.5 Esc");
    EXPECT_EQ(logged_shots(), (std::vector<shot>{{"12", 12.0f, false},
                                                 {"10.59", 10.59f, true},
                                                 {"10.5.", 10.5f, false},
                                                 {"   ", 0.0f, false},
                                                 {" 9.5", 9.5f, false}}));
}

// The shot is in the log as soon as its verdict shows, with no key after it: a pupil who closes
// the page then still leaves it. The flight at 11.5 passes the target too near for a word while
// level with it, and is judged, and said to miss, when the shell has come down past the target.
TEST(trial_log, takes_the_shot_at_its_verdict_whatever_key_follows) {
    const struct {
        const char* typed;
        float seconds; // the flight so far, no key pressed
        std::vector<shot> logged;
    } cases[] = {
        {"10.59", 2.1f, {}}, {"10.59", 2.3f, {{"10.59", 10.59f, true}}},
        {"12", 2.1f, {}},    {"12", 2.25f, {{"12", 12.0f, false}}},
        {"11.5", 2.3f, {}},  {"11.5", 2.5f, {{"11.5", 11.5f, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " after " + std::to_string(c.seconds) + " s");
        std::string script = "\"";
        script += c.typed;
        script += "\" Enter wait:";
        script += std::to_string(c.seconds);
        run_scripted(run_brief_statement, script, 0);
        EXPECT_EQ(logged_shots(), c.logged);
    }
}
