#include "lessons/lessons.h"
#include "lessons/problem.h"
#include "screen/text.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

// A pupil solving the problem with paper: the data from the brief statement, the formulas and
// the numbers in them from the solution screen, the arithmetic by hand, g = 10 m/s².

namespace {

// The number after the first "=" of a statement row: "  сн=20 м/с" gives 20.
double given(int row) {
    const std::string text = text_row(row);
    return std::stod(text.substr(text.find('=') + 1));
}

struct worked {
    double v0, angle, hill, distance, length; // the statement's
    double start, half_length;                // the path row's "-S-L/2"
    std::string shown;                        // the answer row's number
    double by_hand;                           // V = S / t, the pupil's
};

worked solve_by_hand(int variant) {
    const with_variant chosen(variant);
    worked w{};
    run_scripted([] { from_the_menu(run_brief_statement); }, "", 0.5);
    w.v0 = given(2);
    w.distance = given(3);
    w.hill = given(4);
    w.angle = given(5);
    w.length = given(7);

    run_scripted([] { from_the_menu(show_solution); }, "Space");
    // The path row ends in "-S-L/2": "-15-2.5/2".
    const std::string path_row = text_row(11);
    const std::size_t over = path_row.find("/2");
    if (over != std::string::npos && over > 0) {
        const std::size_t start = path_row.rfind('-', path_row.rfind('-', over) - 1);
        double length = 0;
        if (start != std::string::npos &&
            std::sscanf(path_row.c_str() + start, "-%lf-%lf/2", &w.start, &length) == 2)
            w.half_length = length / 2;
    }
    // The answer row: "Правильный ответ:   =10.59 м/с", a blank before a one-digit speed.
    const std::string answer_row = text_row(18);
    const std::size_t equals = answer_row.find('='), unit = answer_row.find(" м/с");
    if (equals != std::string::npos && unit != std::string::npos && unit > equals)
        w.shown = answer_row.substr(equals + 1, unit - equals - 1);
    w.shown.erase(0, w.shown.find_first_not_of(' '));

    const double g = 10, a = w.angle * std::numbers::pi / 180;
    // h = H + V₀² sin²α / 2g, t = V₀ sin α / g + √(2h/g),
    // S = V₀² sin α cos α / g + V₀ cos α √(2h/g) - S - L/2, V = S / t
    const double h = w.hill + w.v0 * w.v0 * std::sin(a) * std::sin(a) / (2 * g);
    const double fall = std::sqrt(2 * h / g);
    const double t = w.v0 * std::sin(a) / g + fall;
    const double path = w.v0 * w.v0 * std::sin(a) * std::cos(a) / g + w.v0 * std::cos(a) * fall -
                        w.start - w.half_length;
    w.by_hand = path / t;
    return w;
}

std::string hundredths(double v) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

} // namespace

TEST(solved_by_hand, the_rows_lead_to_the_shown_answer) {
    // The book's problem and one variant of each angle whose near end alone would give a speed
    // outside the hit range.
    const struct {
        int variant;
        const char* answer;
    } cases[] = {{0, "10.59"}, {22, "8.11"}, {11, "4.30"}, {87, "3.26"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        const worked w = solve_by_hand(c.variant);
        EXPECT_EQ(w.length, 2.5);
        // The path row takes its numbers from the statement.
        EXPECT_EQ(w.start, w.distance);
        EXPECT_EQ(w.half_length, w.length / 2);
        EXPECT_EQ(w.shown, c.answer);
        EXPECT_EQ(hundredths(w.by_hand), w.shown);
        EXPECT_TRUE(trial_hits(variant_problem(c.variant), std::stof(w.shown)));
    }
}

TEST(solved_by_hand, every_variant_arrives_at_its_answer_and_hits) {
    for (int variant = 1; variant <= last_variant; ++variant) {
        SCOPED_TRACE(variant);
        const worked w = solve_by_hand(variant);
        EXPECT_EQ(hundredths(w.by_hand), w.shown);
        EXPECT_TRUE(trial_hits(variant_problem(variant), float(w.by_hand)));
    }
}
