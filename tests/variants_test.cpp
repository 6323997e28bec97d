#include "lessons/lessons.h"
#include "lessons/problem.h"
#include "screen/graphics.h"
#include "screen/text.h"
#include "tests/support.h"
#include "tests/variant_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The answer as a pupil types it.
std::string typed_answer(const problem& p) {
    std::string typed = format_number("##.##", float(answer_speed(p)));
    return typed.substr(typed.find_first_not_of(' '));
}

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
    for (const int outside : {-1, last_variant + 1, 1 << 30})
        EXPECT_EQ(variant_problem(outside).variant, 0);
    // Its demonstration's target keeps its round 10 m/s, which hits as well.
    EXPECT_EQ(demonstration_step(variant_problem(0)), 0.1f);
    EXPECT_TRUE(demonstration_hits(variant_problem(0)));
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
        // A slow shell that a fast target overtakes: "промазал" while it is behind, then a hit.
        {{1, 3, 15, 30, 19}, "a trial hits after it said it missed"},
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

TEST(variants, draw_their_own_scene_flight_and_solution) {
    // A steep shot from a high hill, a flat fast one from the lowest hill landing far right, and
    // a slow target at 45 degrees.
    for (const int variant : {3, 7, 11}) {
        const with_variant chosen(variant);
        const std::string name = "variant_" + std::to_string(variant) + "_";
        SCOPED_TRACE(name);
        run_scripted([] { from_the_menu(run_demonstration); }, "", 6);
        // The variant between the prompt (columns 1 to 30) and the verdict (from column 71).
        EXPECT_TRUE(text_row(1).starts_with("Для прекращения нажмите ПРОБЕЛ     " +
                                            variant_caption(current_problem()) + "   "));
        EXPECT_TRUE(text_row(1).ends_with("попал!"));
        expect_matches_golden(name + "demonstration", the_display().pixels);
        run_scripted([] { from_the_menu(run_brief_statement); }, "", 0.5);
        expect_matches_golden(name + "brief_statement", the_display().pixels);
        // The answer is named first: GCC 12 warns of an overlap in "..." + a temporary string.
        const std::string answer = typed_answer(current_problem());
        run_scripted([] { from_the_menu(run_brief_statement); }, "\"" + answer + "\" Enter", 6);
        expect_matches_golden(name + "trial_hit", the_display().pixels);
        run_scripted([] { from_the_menu(show_solution); }, "Space");
        expect_matches_golden(name + "solution", the_display().pixels);
    }
}

TEST(variants, state_their_numbers_and_name_the_variant) {
    const with_variant chosen(17);
    run_scripted([] { from_the_menu(run_brief_statement); }, "", 0.5);
    const std::string rows[] = {"ДАНО:" + std::string(30, ' ') + "вариант 17",
                                "  сн=18 м/с",
                                "S=16 м",
                                "H=6м",
                                "    =45",
                                "  миш=?",
                                "L=2.5 м",
                                "g=10 м/с",
                                "S - до переднего конца тепловоза"};
    for (int row = 1; row <= 9; ++row)
        EXPECT_EQ(text_row(row).substr(0, rows[row - 1].size()), rows[row - 1]) << row;

    run_scripted([] { from_the_menu(show_full_statement); }, "Space");
    EXPECT_EQ(text_row(10), std::string(35, ' ') + "вариант 17");
    EXPECT_EQ(text_row(14), std::string(14, ' ') + "ДАНО:СКОРОСТЬ СНАРЯДА  =18 м/с, УГОЛ  =45 ,");
    EXPECT_EQ(text_row(15), std::string(21, ' ') + "ВЫСОТА ХОЛМА H=6 м, РАССТОЯНИЕ S=16 м.");
    EXPECT_EQ(text_row(18), std::string(28, ' ') + "ДЛИНА ТЕПЛОВОЗА L=2.5 м.");
    EXPECT_EQ(text_row(19),
              std::string(14, ' ') + "S - ДО ПЕРЕДНЕГО КОНЦА, ПОПАСТЬ В СЕРЕДИНУ, g=10 м/с");

    run_scripted([] { from_the_menu(show_solution); }, "Space");
    EXPECT_EQ(text_row(1), "   S" + std::string(31, ' ') + "вариант 17");
    EXPECT_NE(text_row(11).find("-16-2.5/2"), std::string::npos);
    EXPECT_NE(text_row(18).find("= 6.88 м/с"), std::string::npos);
}

TEST(variants, the_trial_cleans_up_its_own_landing_zone) {
    // The variants landing farthest left and right, where the clean-up moves the most.
    int left = 1, right = 1;
    for (int variant = 2; variant <= last_variant; ++variant) {
        const float shift = landing_shift(variant_problem(variant));
        if (shift < landing_shift(variant_problem(left))) left = variant;
        if (shift > landing_shift(variant_problem(right))) right = variant;
    }
    for (const int variant : {left, right}) {
        const with_variant chosen(variant);
        run_scripted(run_brief_statement, "\"x\" Enter", 0.5);
        const framebuffer before = the_display().pixels;
        std::vector<pixel_point> first_trace;
        float t = 0.01f;
        for (int step = 1; step <= 9; ++step, t = t + 0.01f)
            first_trace.push_back(to_pixel(shell_position(current_problem(), t)));
        const int plain_row = to_pixel({0, -45}).y;
        const int post_left = to_pixel({48, -45}).x;
        // A hit continued, and a miss with the shell long under the plain.
        const std::string answer = typed_answer(current_problem());
        for (const std::string& keys :
             {"\"" + answer + "\" Enter wait:6 Space", std::string("\"0\" Enter wait:6 Space")}) {
            SCOPED_TRACE(std::to_string(variant) + ": " + keys);
            EXPECT_FALSE(run_scripted(run_brief_statement, keys, 0.5));
            const framebuffer& after = the_display().pixels;
            for (int y = 0; y < screen_height; ++y)
                for (int x = 0; x < screen_width; ++x) {
                    const int i = y * screen_width + x;
                    const bool trace = std::find(first_trace.begin(), first_trace.end(),
                                                 pixel_point{x, y}) != first_trace.end();
                    const bool post = y == plain_row && x >= post_left;
                    if (after[i] != before[i]) {
                        EXPECT_TRUE(trace || post) << x << ", " << y;
                    }
                }
        }
    }
}
