#include "lessons/lessons.h"
#include "lessons/problem.h"
#include "screen/display.h"
#include "screen/graphics.h"
#include "screen/text.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The main menu leaves the foreground yellow, and the formulas are drawn in it.
void show_solution_from_the_menu() {
    set_text_colour(14);
    show_solution();
}

} // namespace

TEST(solution, works_the_quantities_out_in_order) {
    const solution_quantities q = compute_solution(variant_problem(0));
    const struct {
        const char* name;
        float value, expected;
    } cases[] = {
        {"rise", q.rise, 5},
        {"peak height", q.peak_height, 10},
        {"flight time", q.flight_time, 2.41421f},
        {"near path", q.near_path, 26.8154f},
        {"far path", q.far_path, 24.3154f},
        {"near speed", q.near_speed, 11.1073f},
        {"far speed", q.far_speed, 10.0718f},
        {"answer", q.answer, 10.5895f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.value, c.expected, 1e-4) << c.name;
}

TEST(solution, prints_the_answer_behind_the_v) {
    ASSERT_TRUE(run_scripted(show_solution_from_the_menu, "Space"));
    EXPECT_EQ(text_row(18), std::string(34, ' ') + "Правильный ответ:   =10.59 м/с");
    const auto& row = the_display().text[17];
    EXPECT_EQ(std::string(row.begin() + 55, row.begin() + 60), "10.59");
    // The V stands over the blanks before the "=": its top left pixel in column 52, its arms
    // down through columns 53 and 54.
    for (const int column : {52, 53, 54}) EXPECT_EQ(row[column - 1], ' ') << column;
    const pixel_point v = to_pixel({15, -18});
    EXPECT_EQ(v.x / cell_width + 1, 52);
    EXPECT_EQ(pixel_at(v), 14);
    const int arm_columns[] = {53, 54};
    for (const int column : arm_columns) {
        bool yellow = false;
        for (int y = 0; y < cell_height; ++y)
            for (int x = 0; x < cell_width; ++x)
                yellow |= pixel_at({(column - 1) * cell_width + x, 17 * cell_height + y}) == 14;
        EXPECT_TRUE(yellow) << column;
    }
}

TEST(solution, draws_no_exponent_over_v_nought_in_the_flight_time) {
    ASSERT_TRUE(run_scripted(show_solution_from_the_menu, "Space"));
    // Where a small 2 would stand at the upper right of the V: its 7 × 7 pixels stay black.
    const pixel_point two = to_pixel({-45, 32});
    for (int dy = -1; dy <= 5; ++dy)
        for (int dx = 0; dx <= 6; ++dx)
            EXPECT_EQ(pixel_at({two.x + dx, two.y + dy}), 0) << dx << ", " << dy;
    // The V₀² of the path formula keeps its exponent.
    EXPECT_EQ(colour_at(-45.5, 16), 14);
}

TEST(solution, leaves_only_on_space_as_it_came) {
    ASSERT_TRUE(
        run_scripted(show_solution_from_the_menu, "Enter Esc Up Down \"a5\" Tab wait:1 Space"));
    const display& d = the_display();
    EXPECT_GE(d.platform->now(), 1);
    EXPECT_TRUE(d.keys.waiting.empty());
    EXPECT_EQ(d.cursor_row, 21);
    EXPECT_EQ(d.cursor_column, 1);
    EXPECT_EQ(d.foreground, 14);
    expect_matches_golden("solution", d.pixels);
    EXPECT_FALSE(run_scripted(show_solution_from_the_menu, "Enter Esc Up \"a5\" wait:1", 2));
}

TEST(solution, draws_the_same_screen_on_every_call) {
    ASSERT_TRUE(run_scripted(
        [] {
            show_solution_from_the_menu();
            show_solution();
        },
        "Space Space"));
    expect_matches_golden("solution", the_display().pixels);
}
