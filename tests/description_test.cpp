/*
 * Checks the text description kept beside the picture, in which drawn symbols and a note stand for
 * what plain text cannot show. Drawing a glyph enters its symbol at a cell, and printing,
 * scrolling and clearing must keep these entries in step with the pixels. The tests compare the
 * described row with the plain text row, and follow the note through the menu.
 */
#include "lessons/glyphs.h"
#include "program/screens.h"
#include "screen/description.h"
#include "screen/graphics.h"
#include "screen/text.h"
#include "tests/support.h"

#include <gtest/gtest.h>

namespace {

std::string reader_row(int row) {
    return described_row(the_display(), row);
}

} // namespace

// A symbol stands in its cell only as long as the picture shows it there.
TEST(description, a_symbol_lives_until_text_or_a_clear_covers_its_cell) {
    run_scripted(
        [] {
            set_world_window(-50, 50, 50, -50);
            locate(14, 29);
            print_text("СНАРЯДА  ,");
            draw_v_glyph(-6, -2);
            EXPECT_EQ(reader_row(14), "                            СНАРЯДА V,");
            // The symbol is stored apart from the text, whose cell still holds a blank.
            EXPECT_EQ(text_row(14), "                            СНАРЯДА  ,");
            locate(14, 37);
            print_text("x");
            EXPECT_EQ(reader_row(14), "                            СНАРЯДА x,");
            draw_root_sign(-9, 4);
            describe_note("снаряд попал в мишень");
            // Makes sure there is a symbol to remove, or the check after the clear would prove
            // nothing.
            ASSERT_NE(reader_row(11), "");
            clear_screen();
            EXPECT_EQ(reader_row(11), "");
            EXPECT_EQ(the_display().note, "");
        },
        "");
}

TEST(description, a_symbol_scrolls_with_its_row) {
    run_scripted(
        [] {
            set_world_window(-50, 50, 50, -50);
            draw_alpha_glyph(-47, 32);
            ASSERT_EQ(reader_row(5), "  α");
            // Ending a line on row 24 scrolls the screen up by one row, so the symbol must move
            // from row 5 to row 4.
            locate(24, 1);
            print_line("");
            EXPECT_EQ(reader_row(4), "  α");
            EXPECT_EQ(reader_row(5), "");
        },
        "");
}

TEST(description, the_menu_names_its_selected_item_and_a_lesson_clears_it) {
    const struct {
        const char* keys;
        const char* note;
    } cases[] = {
        {"", "выбрано: ДЕМОНСТРАЦИЯ"},        {"Up", "выбрано: ВЫХОД"},
        {"Down", "выбрано: КРАТКОЕ УСЛОВИЕ"}, {"Down Down", "выбрано: ПОЛНОЕ УСЛОВИЕ"},
        {"Up Up", "выбрано: РЕШЕНИЕ"},        {"Down Down Enter", ""},
    };
    // Up from the first item wraps round to the last. The case with Enter opens a lesson, which
    // must leave the note empty.
    for (const auto& c : cases) {
        run_scripted(main_menu, std::string("Space wait:2.5 ") + c.keys);
        EXPECT_EQ(the_display().note, c.note) << c.keys;
    }
}
