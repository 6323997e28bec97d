#include "lessons/lessons.h"
#include "lessons/problem.h"
#include "screen/graphics.h"
#include "tests/support.h"
#include "tests/variant_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

namespace {

// Chooses the variant for one test and goes back to the book's problem afterwards.
struct with_variant {
    explicit with_variant(int variant) { choose_variant(variant); }
    ~with_variant() { choose_variant(0); }
};

// Types the speed on the brief statement and tells whether the drawn trial hit; the longest
// flight of a variant lasts under 5 s.
bool drawn_trial_hits(const std::string& typed) {
    run_scripted(run_brief_statement, "\"" + typed + "\" Enter", 6);
    return text_row(1).find("попал") != std::string::npos;
}

} // namespace

TEST(variants, zero_is_the_book_problem_and_the_lesson_starts_with_it) {
    for (const problem& p : {variant_problem(0), current_problem()}) {
        EXPECT_EQ(p.variant, 0);
        EXPECT_EQ(std::tie(p.hill, p.speed, p.angle, p.distance),
                  std::make_tuple(5.0f, 20.0f, 30, 15.0f));
    }
    EXPECT_EQ(answer_speed(variant_problem(0)), 10.59);
}

TEST(variants, keep_their_numbers_for_the_printed_cards) {
    const problem p = variant_problem(17);
    EXPECT_EQ(p.variant, 17);
    EXPECT_EQ(std::tie(p.hill, p.speed, p.angle, p.distance),
              std::make_tuple(6.0f, 18.0f, 45, 16.0f));
    EXPECT_EQ(answer_speed(p), 6.88);
}

TEST(variants, each_fits_the_screens_and_differs_from_all_others) {
    std::set<std::tuple<float, float, int, float>> seen{{5, 20, 30, 15}};
    for (int variant = 1; variant <= last_variant; ++variant) {
        SCOPED_TRACE(variant);
        const problem p = variant_problem(variant);
        EXPECT_EQ(p.variant, variant);
        for (const std::string& fault : variant_faults(p)) ADD_FAILURE() << fault;
        EXPECT_TRUE(seen.insert({p.hill, p.speed, p.angle, p.distance}).second)
            << "the same numbers as another variant or the book";
    }
}

TEST(variants, the_rules_catch_a_problem_that_does_not_fit) {
    const struct {
        problem p;
        const char* fault;
    } cases[] = {
        {{1, 5.5f, 20, 30, 15}, "H is not a whole 3 to 9 m"},
        {{1, 5, 20, 40, 15}, "alpha is not 30, 45, 60"},
        // Lands far right, at about 45 m.
        {{1, 9, 25, 30, 10}, "the landing zone leaves the plain"},
        // A high, short shot: the target need hardly move.
        {{1, 3, 15, 60, 19}, "the answer is not 2 to 30 m/s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const auto faults = variant_faults(c.p);
        EXPECT_NE(std::find(faults.begin(), faults.end(), c.fault), faults.end());
    }
}

TEST(variants, the_judgement_without_drawing_agrees_with_the_drawn_trial) {
    // The book's interval of hits ends at 9.239 and 11.07 m/s; a variant's answer hits, and
    // speeds 1 m/s off it miss.
    const struct {
        int variant;
        const char* typed;
    } cases[] = {
        {0, "9.238"}, {0, "9.239"}, {0, "11.07"}, {0, "11.08"},  {3, "8.34"},
        {3, "7.34"},  {17, "6.88"}, {17, "7.88"}, {58, "13.77"}, {99, "7.32"},
    };
    for (const auto& c : cases) {
        const with_variant chosen(c.variant);
        SCOPED_TRACE(std::to_string(c.variant) + " at " + c.typed);
        EXPECT_EQ(drawn_trial_hits(c.typed), trial_hits(current_problem(), std::stof(c.typed)));
    }
}
