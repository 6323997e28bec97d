/*
 * Plays key scripts against the menu, the closing screen and the title scene on a virtual clock,
 * then reads the text, pixels and time they leave. The menu and closing tests begin with to_menu,
 * which gets past the title first. The last argument of run_scripted is how many seconds the run
 * may go on after the script, so a screen can be caught in the middle of a wait.
 */
#include "program/screens.h"
#include "screen/graphics.h"
#include "tests/support.h"

#include <gtest/gtest.h>

namespace {

// The title scene gives way to the menu 2 s after a Space pressed at the start.
const std::string to_menu = "Space wait:2.5 ";

// Finds the chosen item by probing one point on the top edge of each possible frame for colour 9.
// Gives 1 to 5, 0 when no frame is drawn, and -1 when an old frame was not erased.
int highlighted_item() {
    const float tops[] = {31.5, 23.5, 15.5, 7.5, -0.5};
    int item = 0;
    for (int i = 0; i < 5; ++i) {
        if (colour_at(-10, tops[i]) != 9) continue;
        if (item != 0) return -1; // two frames at once
        item = i + 1;
    }
    return item;
}

} // namespace

TEST(main_menu, moves_the_highlight_and_wraps_both_ways) {
    // Four Ups from item 1 go 5, 4, 3, 2. In the last case only the Down moves the highlight, and
    // the keys after it must leave it on item 2.
    const struct {
        const char* keys;
        int item;
    } cases[] = {
        {"", 1},
        {"Up", 5},
        {"Down", 2},
        {"Up Down", 1},
        {"Up Up Up Up", 2},
        {"Down Down Down Down", 5},
        {"Down Down Down Down Down", 1},
        {"Down \"a5\" Space Esc Tab Backspace Left Right Home End PgUp PgDn Ins Del F1 F10", 2},
    };
    for (const auto& c : cases) {
        run_scripted(main_menu, to_menu + c.keys);
        EXPECT_EQ(highlighted_item(), c.item) << c.keys;
    }
}

TEST(main_menu, shows_its_items_and_the_hint) {
    run_scripted(main_menu, to_menu);
    EXPECT_EQ(text_row(6), std::string(35, ' ') + "ДЕМОНСТРАЦИЯ");
    EXPECT_EQ(text_row(8), std::string(34, ' ') + "КРАТКОЕ УСЛОВИЕ");
    EXPECT_EQ(text_row(10), std::string(34, ' ') + "ПОЛНОЕ УСЛОВИЕ");
    EXPECT_EQ(text_row(12), std::string(37, ' ') + "РЕШЕНИЕ");
    EXPECT_EQ(text_row(14), std::string(38, ' ') + "ВЫХОД");
    EXPECT_EQ(text_row(20),
              std::string(11, ' ') + "Перемещение по меню - клавиши ↑ и ↓, выбор пункта - ENTER");
    EXPECT_EQ(the_display().foreground, 14);
    expect_matches_golden("menu", the_display().pixels);
}

TEST(main_menu, erasing_the_frame_leaves_the_item_texts) {
    run_scripted(main_menu, to_menu);
    const framebuffer fresh = the_display().pixels;
    // Every frame is drawn and erased once on the way round.
    run_scripted(main_menu, to_menu + "Up Up Up Up Up");
    // Five Ups end on item 1 again, so the two pictures can differ only if erasing a frame damaged
    // something.
    EXPECT_TRUE(fresh == the_display().pixels);
}

TEST(main_menu, starts_again_on_item_1_after_a_lesson) {
    // Two Downs and Enter open item 3, and the Space leaves it. The highlight must then be on 1,
    // not on the item just visited.
    run_scripted(main_menu, to_menu + "Down Down Enter wait:0.5 Space wait:0.5");
    EXPECT_EQ(highlighted_item(), 1);
    EXPECT_EQ(text_row(6), std::string(35, ' ') + "ДЕМОНСТРАЦИЯ");
}

TEST(closing_screen, a_key_cuts_its_wait_and_one_more_ends_the_program) {
    const std::string to_closing = to_menu + "Up Enter wait:0.5 ";
    const std::string report = "STOP in module VELDRASK at address 0F3A:01C4";

    // Without a key the stop report comes after two seconds.
    run_scripted(main_menu, to_closing, 1.4);
    EXPECT_EQ(text_row(12), std::string(29, ' ') + "Спасибо за внимание!");
    EXPECT_EQ(text_row(13), std::string(32, ' ') + "До новых встреч!");
    // Enter comes at about 2.5 s and the run stops 0.5 + 1.4 = 1.9 s later, just inside the
    // two-second wait, so the report's row is still blank.
    EXPECT_EQ(text_row(14), "");

    // A key brings it at once; it is dropped, so the program waits for another.
    run_scripted(main_menu, to_closing + "Space", 0.1);
    EXPECT_EQ(text_row(14), report);
    EXPECT_EQ(text_row(15), "Hit any key to return to system");
    run_scripted(main_menu, to_closing + "Space", 5);
    // The script takes 2.5 + 0.5 s and the further 5 s pass in full, so the Space that cut the
    // wait did not end the program too.
    EXPECT_DOUBLE_EQ(virtual_time(), 2.5 + 0.5 + 5) << "still waiting for a key";

    run_scripted(main_menu, to_closing + "Space wait:0.5 Enter", 5);
    EXPECT_NEAR(virtual_time(), 3.5, 0.01) << "ended by the key";
}

TEST(title_screen, lights_one_lamp_after_another) {
    // Each lamp has one second of a three-second cycle, and the samples fall in the middle of a
    // phase, away from the changes.
    const struct {
        double time;
        int bottom, top, middle;
    } cases[] = {
        // In the first cycle the middle lamp is still green from the picture.
        {0.5, 4, 0, 2}, {1.5, 0, 14, 2}, {2.5, 0, 0, 2},
        {3.5, 4, 0, 0}, {4.5, 0, 14, 0}, {5.5, 0, 0, 2},
    };
    for (const auto& c : cases) {
        run_scripted(show_title_screen, "", c.time);
        EXPECT_EQ(colour_at(32.5, 27), c.bottom) << c.time;
        EXPECT_EQ(colour_at(32.5, 37), c.top) << c.time;
        EXPECT_EQ(colour_at(32.5, 32), c.middle) << c.time;
        EXPECT_EQ(colour_at(32, 0), 15) << "the post turns white";
    }
    // The loop leaves the scene at 5.5 s, so it is run again to compare the first phase with the
    // stored picture.
    run_scripted(show_title_screen, "", 0.5);
    EXPECT_EQ(text_row(1), std::string(34, ' ') + "Нажмите ПРОБЕЛ");
    EXPECT_EQ(text_row(2), std::string(32, ' ') + "для выхода в меню");
    expect_matches_golden("title", the_display().pixels);
}

TEST(title_screen, reads_one_key_at_the_end_of_each_cycle) {
    // A key cuts only the phase in which it arrives. In the last case x ends the red phase at 0.5
    // and Space the next at 0.7; the third ends at 1.7, where x is read. The waiting Space cuts
    // nothing in the next cycle, so it is read at 1.7 + 3 = 4.7.
    const struct {
        const char* keys;
        double ends_at;
    } cases[] = {
        {"wait:0.5 Space", 2.5}, // the Space cuts the red phase only
        {"Space", 2.0},
        {"wait:3.2 Space", 5.2},
        {"wait:0.5 \"x\" wait:0.2 Space", 4.7}, // the x is read first, the Space a cycle later
    };
    for (const auto& c : cases) {
        // Stays at -1 if the title never returns, which no expected time can match.
        double ended = -1;
        EXPECT_TRUE(run_scripted(
            [&] {
                show_title_screen();
                ended = virtual_time();
            },
            c.keys, 10))
            << c.keys;
        EXPECT_NEAR(ended, c.ends_at, 0.005) << c.keys;
    }
}
