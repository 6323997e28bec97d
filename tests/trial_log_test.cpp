#include "lessons/lessons.h"
#include "screen/display.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// Every trial shot is logged once, when its flight ends, with the entry as typed: a flight
// stopped with Space or left with Esc is a shot without a hit; a rejected entry is no shot.
TEST(trial_log, keeps_each_shot_as_typed_and_as_judged) {
    run_scripted(run_brief_statement,
                 "\"41\" Enter \"12\" Enter wait:0.5 Space \"10.59\" Enter wait:4 Space "
                 "\" 9.5\" Enter wait:0.5 Esc");
    std::vector<std::pair<std::string, bool>> shots;
    for (const trial_shot_entry& s : the_display().trial_shots) shots.emplace_back(s.typed, s.hit);
    EXPECT_EQ(shots, (std::vector<std::pair<std::string, bool>>{
                         {"12", false}, {"10.59", true}, {" 9.5", false}}));
}
