/*
 * Runs the problem statement screen from a script of key presses and checks the display it leaves
 * behind. Wording is compared by text cells and colours by pixels, because the symbols drawn over
 * blank cells appear in the pixels but not in the text.
 */
#include "lessons/lessons.h"
#include "screen/description.h"
#include "screen/display.h"
#include "screen/graphics.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The colours other than black in one text cell, row and column counted from 1.
std::set<int> cell_colours(int row, int column) {
    // A cell with nothing drawn gives an empty set, so equality with a set of one colour also
    // rules out any other colour there.
    std::set<int> colours;
    for (int y = 0; y < cell_height; ++y)
        for (int x = 0; x < cell_width; ++x)
            if (const int c =
                    pixel_at({(column - 1) * cell_width + x, (row - 1) * cell_height + y}))
                colours.insert(c);
    return colours;
}

} // namespace

TEST(full_statement, prints_the_wording_at_its_cells) {
    ASSERT_TRUE(run_scripted(show_full_statement, "Space"));
    const struct {
        int row, column;
        const char* text;
    } lines[] = {
        {11, 20, "ПУШКА,НАХОДЯЩАЯСЯ НА ВОЗВЫШЕНИИ,"},
        {12, 19, "СТРЕЛЯЕТ ПО ТЕПЛОВОЗУ, ДВИЖУЩЕМУСЯ"},
        {13, 26, "ПО РАВНИНЕ ОТ ПУШКИ"},
        {14, 15, "ДАНО:СКОРОСТЬ СНАРЯДА  , УГОЛ  , ВЫСОТА ХОЛМА H,"},
        {15, 31, "РАССТОЯНИЕ S."},
        {16, 19, "Определить скорость движения мишени,"},
        {17, 27, "чтобы в неё попали."},
        {18, 29, "ДЛИНА ТЕПЛОВОЗА L=2.5 м."},
        {19, 15, "S - ДО ПЕРЕДНЕГО КОНЦА, ПОПАСТЬ В СЕРЕДИНУ, g=10 м/с"},
        {20, 25, "НАЖМИТЕ ПРОБЕЛ ДЛЯ ВЫХОДА"},
    };
    // A line at column 20 is expected after 19 blanks.
    for (const auto& l : lines)
        EXPECT_EQ(text_row(l.row), std::string(l.column - 1, ' ') + l.text) << l.row;
    // Rows 10 and 21 border the text, which fills rows 11 to 20.
    for (const int row : {1, 10, 21, 25}) EXPECT_EQ(text_row(row), "") << row;
    // The exponent of g's unit is drawn into the blank after "м/с", inside the frame.
    EXPECT_TRUE(described_row(the_display(), 19).ends_with("g=10 м/с²"));
    // Row 19 has 52 characters from column 15, so they end at 66 and the exponent falls in 67.
    EXPECT_EQ(cell_colours(19, 67), std::set<int>{14});
    EXPECT_EQ(cell_colours(11, 20), std::set<int>{14});
    EXPECT_EQ(cell_colours(20, 25), std::set<int>{9});
    const display& d = the_display();
    EXPECT_EQ(d.cursor_row, 21);
    EXPECT_EQ(d.cursor_column, 1);
    EXPECT_EQ(d.foreground, 15);
    expect_matches_golden("full_statement", d.pixels);
}

TEST(full_statement, draws_the_v_and_the_alpha_into_the_blanks_of_the_data) {
    ASSERT_TRUE(run_scripted(show_full_statement, "Space"));
    // Counting from column 15, "СНАРЯДА" ends at 35 and "УГОЛ" at 43, each followed by two blanks.
    for (const int column : {36, 37, 44, 45}) {
        EXPECT_EQ(cell_colours(14, column), std::set<int>{14}) << column;
        EXPECT_EQ(the_display().text[13][column - 1], ' ') << column;
    }
}

TEST(full_statement, leaves_only_on_space) {
    // The keys of the first second, ordinary and extended, are all read and dropped.
    ASSERT_TRUE(run_scripted(show_full_statement, "Enter Esc Up Down \"a5\" Tab wait:1 Space"));
    // An earlier return would mean that a key other than Space had ended the screen.
    EXPECT_GE(the_display().platform->now(), 1);
    EXPECT_TRUE(the_display().keys.waiting.empty());
    // With no Space in the script the screen never returns by itself, so the run reports false.
    EXPECT_FALSE(run_scripted(show_full_statement, "Enter Esc Up \"a5\" wait:1", 2));
}
