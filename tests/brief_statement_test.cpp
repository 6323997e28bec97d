#include "lessons/lessons.h"
#include "lessons/trial_shot.h"
#include "screen/description.h"
#include "screen/text.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string prompt_row =
    "  миш=?" + std::string(7, ' ') + "Введите скорость мишени в пределах от 0 до 40 м/с ";

std::string without_trailing_blanks(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The rows under the prompt: the locomotive's length, g (its exponent drawn), and what S is
// measured to and where the shell must land.
const std::string statement_rows[] = {
    "L=2.5 м", "g=10 м/с",
    "S - до переднего конца тепловоза, снаряд должен упасть на его середину"};

constexpr int mark_column = 75;
std::string marked(const std::string& line) {
    return line + std::string(std::size_t(mark_column - 1 - text_cells(line)), ' ') + "mark";
}

} // namespace

TEST(speed_entry, takes_a_number_from_0_to_40_and_blanks_what_it_rejects) {
    // How far below row 6 a rejected entry is blanked: not at all after the character and
    // range checks, rows 7 and 8 after the length check, and down to row 9 for an entry that
    // wrapped that far.
    constexpr int accepted = -1;
    const struct {
        std::string typed;
        int blanked_to_row;
        float value;
    } cases[] = {
        {"", 8, 0},
        {"10.005", 8, 0},
        {std::string(176, '1'), 8, 0},
        {std::string(177, '1'), 9, 0},
        // The line editor keeps 255 characters, which end in row 9.
        {std::string(300, '1'), 9, 0},
        {"-5", 6, 0},
        {"+5", 6, 0},
        {"1,5", 6, 0},
        {"1e1", 6, 0},
        {"41", 6, 0},
        {"40.01", 6, 0},
        {"40", accepted, 40},
        {"40.00", accepted, 40},
        {"0", accepted, 0},
        {"   ", accepted, 0},
        {".", accepted, 0},
        {"1 0", accepted, 10},
        {" 9.5", accepted, 9.5},
        {"1.2.3", accepted, 1.2f},
        {"10.59", accepted, 10.59f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.typed + "\"");
        float speed = -1;
        // After a rejection the pupil types 7 at the same place; the rows below row 6 carry
        // marks past the statement's lines to show which of them were blanked.
        const bool returned = run_scripted(
            [&speed] {
                set_text_colour(14);
                for (int row = 7; row <= 10; ++row) {
                    locate(row, mark_column);
                    print_text("mark");
                }
                speed = read_target_speed();
            },
            "\"" + c.typed + "\" Enter \"7\" Enter");
        ASSERT_TRUE(returned);
        const bool rejected = c.blanked_to_row != accepted;
        EXPECT_EQ(speed, rejected ? 7 : c.value);
        EXPECT_EQ(text_row(6), without_trailing_blanks(prompt_row + (rejected ? "7" : c.typed)));
        // Rows 7 to 9 hold the length, g and what the answer needs, written again after every
        // rejection, and nothing of the entry.
        for (int row = 7; row <= 10; ++row) {
            const std::string line = row < 10 ? statement_rows[row - 7] : "";
            EXPECT_EQ(text_row(row), row <= c.blanked_to_row ? line : marked(line))
                << "row " << row;
        }
    }
}

TEST(brief_statement, states_the_data_and_asks_for_the_speed) {
    EXPECT_FALSE(run_scripted(run_brief_statement, "", 0.5));
    EXPECT_EQ(text_row(1), "ДАНО:");
    EXPECT_EQ(text_row(2), "  сн=20 м/с");
    EXPECT_EQ(text_row(3), "S=15 м");
    EXPECT_EQ(text_row(4), "H=5м");
    EXPECT_EQ(text_row(5), "    =30");
    EXPECT_EQ(text_row(6), without_trailing_blanks(prompt_row));
    for (int row = 7; row <= 9; ++row) EXPECT_EQ(text_row(row), statement_rows[row - 7]);
    EXPECT_EQ(described_row(the_display(), 8), "g=10 м/с²");
    EXPECT_EQ(the_display().cursor_row, 6);
    EXPECT_EQ(the_display().cursor_column, 65);
    EXPECT_EQ(the_display().foreground, 14);
    expect_matches_golden("brief_statement", the_display().pixels);
}
