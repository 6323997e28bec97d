#include "screen/clock.h"
#include "screen/keyboard.h"
#include "screen/text.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<std::string> keys_read(std::string_view script) {
    std::vector<std::string> keys;
    run_scripted(
        [&] {
            for (;;)
                if (std::string key = poll_key(); !key.empty()) keys.push_back(key);
        },
        script, 0.1);
    return keys;
}

std::string ext(int scan) {
    return {'\0', char(scan)};
}

} // namespace

TEST(poll_key, gives_characters_and_scan_codes) {
    const std::vector<std::string> expected = {
        ext(72), ext(80), ext(75), ext(77), ext(71), ext(79), ext(73), ext(81),
        ext(82), ext(83), ext(59), ext(68), "\r",    "\x1b",  " ",     "\b",
        "\t",    "a",     "\x86",  "\xF0",  "1",     ".",
    };
    EXPECT_EQ(
        keys_read(
            "Up Down Left Right Home End PgUp PgDn Ins Del F1 f10 Enter ESC space Backspace Tab "
            "\"aЖЁ1.\""),
        expected);
}

TEST(poll_key, returns_at_once_and_costs_a_millisecond_of_an_idle_clock) {
    std::string key = "unset";
    run_scripted([&] { key = poll_key(); }, "");
    EXPECT_EQ(key, "");
    EXPECT_NEAR(virtual_time(), 0.001, 1e-9);
}

TEST(keyboard_buffer, keeps_15_keys_and_drops_the_rest_but_counts_them) {
    key_buffer keys;
    for (int i = 0; i < 20; ++i) keys.press(std::string(1, char('a' + i)));
    EXPECT_EQ(keys.waiting.size(), 15u);
    EXPECT_EQ(keys.waiting.back(), "o");
    EXPECT_EQ(keys.presses, 20u);
}

TEST(keyboard_buffer, a_long_typed_script_loses_no_key) {
    EXPECT_EQ(keys_read("\"" + std::string(300, 'x') + "\"").size(), 300u);
}

TEST(wait_seconds_or_key, ends_only_on_a_key_pressed_during_the_wait) {
    std::string key;
    double first_end = 0, second_end = 0;
    run_scripted(
        [&] {
            wait_seconds_or_key(2);
            first_end = virtual_time();
            wait_seconds_or_key(1); // the Space is still waiting, so this lasts its full second
            second_end = virtual_time();
            key = poll_key();
        },
        "wait:0.5 Space", 3);
    EXPECT_DOUBLE_EQ(first_end, 0.5);
    EXPECT_DOUBLE_EQ(second_end, 1.5);
    EXPECT_EQ(key, " ");
}

// A script's keys wait for room in a full buffer, and the clock goes on meanwhile: a wait lasts
// its time, and an animation step its 10 ms.
TEST(keyboard_buffer, script_keys_waiting_for_room_let_the_clock_move_on) {
    const std::string sixteen_tabs =
        "Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab";
    double after_wait = 0, after_steps = 0;
    std::size_t waiting = 0;
    run_scripted(
        [&] {
            wait_seconds_or_key(0.5); // ends at once: 15 of the keys come
            wait_seconds_or_key(2);   // the sixteenth has no room, so this lasts its time
            after_wait = virtual_time();
            for (int i = 0; i < 10; ++i) wait_animation_step();
            after_steps = virtual_time();
            waiting = the_display().keys.waiting.size();
            for (;;) poll_key();
        },
        sixteen_tabs, 1);
    EXPECT_DOUBLE_EQ(after_wait, 2);
    EXPECT_NEAR(after_steps, 2.1, 1e-9);
    EXPECT_EQ(waiting, 15u);
}

// A key pressed during a step ends that step's wait, so that the flight stops at once on
// Space; the next step still ends at its own deadline, so a flight keeps its length.
TEST(wait_animation_step, ends_at_a_key_and_keeps_the_next_deadline) {
    double first_end = 0, second_end = 0, third_end = 0;
    run_scripted(
        [&] {
            wait_animation_step();
            first_end = virtual_time();
            wait_animation_step();
            second_end = virtual_time();
            wait_animation_step(); // the Down is still waiting: this step lasts its 10 ms
            third_end = virtual_time();
        },
        "wait:0.004 Down", 1);
    EXPECT_NEAR(first_end, 0.004, 1e-9);
    EXPECT_NEAR(second_end, 0.02, 1e-9);
    EXPECT_NEAR(third_end, 0.03, 1e-9);
}

TEST(wait_seconds_or_key, lasts_its_time_without_a_key) {
    run_scripted([] { wait_seconds_or_key(2); }, "wait:3");
    EXPECT_DOUBLE_EQ(virtual_time(), 2);
}

TEST(input_line, edits_and_echoes_at_the_cursor) {
    const struct {
        const char* script;
        std::string line;
        std::string row_6;
    } cases[] = {
        {"\"12\" Backspace \"3\" Enter", "13", std::string(64, ' ') + "13"},
        {"Backspace \"1 0\" Left Esc Tab Enter", "1 0", std::string(64, ' ') + "1 0"},
        {"\"ab\" Backspace Backspace Backspace Enter", "", ""},
        {"Enter", "", ""},
    };
    for (const auto& c : cases) {
        std::string line = "unset";
        run_scripted(
            [&] {
                locate(6, 65);
                line = input_line();
            },
            c.script);
        EXPECT_EQ(line, c.line) << c.script;
        EXPECT_EQ(text_row(6), c.row_6) << c.script;
        EXPECT_EQ(the_display().cursor_column, 65 + int(c.line.size())) << c.script;
    }
}

TEST(input_line, takes_at_most_255_characters_and_backspaces_across_rows) {
    std::string line;
    run_scripted(
        [&] {
            locate(6, 65);
            line = input_line();
        },
        "\"" + std::string(300, '7') + "\" Backspace Enter");
    EXPECT_EQ(line, std::string(254, '7'));
    // 16 cells on row 6, 80 on each of rows 7 and 8, and the rest on row 9.
    EXPECT_EQ(text_row(9), std::string(254 - 176, '7'));
    EXPECT_EQ(the_display().cursor_row, 9);
    EXPECT_EQ(the_display().cursor_column, 254 - 176 + 1);
}

namespace {

// Hands over every key at once, as a quick typist's keys arrive, and keeps what the display
// says about typing at each picture.
class typist final : public backend {
  public:
    explicit typist(std::vector<key_press> k) : keys(std::move(k)) {}
    void show(const framebuffer&, const changed_rows&) override {
        typed_at_shows.push_back(the_display().typed);
    }
    void deliver_keys(key_buffer& buffer) override {
        for (auto& k : keys) buffer.press(std::move(k));
        keys.clear();
    }
    double now() override { return 0; }
    void wait(double) override {}

    std::vector<key_press> keys;
    std::vector<std::string> typed_at_shows;
};

} // namespace

// A reader says what each key did apart from the rest, so each key that changes the line is a
// picture of its own, even a blank typed over blank cells; a key that changes nothing is none.
TEST(input_line, shows_each_key_by_itself_and_says_what_it_did) {
    typist keys({"1", " ", "\b", "\x86", "\b", "\b", "\b", "\x1b", "\r"});
    attach_display(keys);
    print_text("V=");
    input_line();
    const std::vector<std::string> expected = {
        "", "1\n", "пробел\n", "стёрто\n", "Ж\n", "стёрто\n", "стёрто\n",
    };
    EXPECT_EQ(keys.typed_at_shows, expected);
    EXPECT_EQ(the_display().typed, "");
}

namespace {

// A clock that moves only as the program waits for it, and counts the waits for a key alone.
class patient_clock final : public backend {
  public:
    void show(const framebuffer&, const changed_rows&) override {}
    void deliver_keys(key_buffer&) override {}
    double now() override { return time; }
    void wait(double deadline) override {
        if (deadline == until_key) {
            ++waits_for_a_key;
            return;
        }
        time = std::max(time, deadline);
    }

    double time = 0;
    int waits_for_a_key = 0;
};

} // namespace

// An animation whose steps change no pixel (a shell's point on one already drawn, a target
// out of the window) is still animating: its polls never sleep until a key, which in a window
// or a page would stop the flight until the pupil pressed one.
TEST(poll_key, never_sleeps_between_the_steps_of_an_animation) {
    patient_clock clock;
    attach_display(clock);
    for (int step = 0; step < 10; ++step) {
        wait_animation_step();
        EXPECT_EQ(poll_key(), "");
    }
    EXPECT_EQ(clock.waits_for_a_key, 0);
    // Without steps between them, the polls of a loop that waits for a key sleep, each of them.
    poll_key();
    poll_key();
    EXPECT_EQ(clock.waits_for_a_key, 2);
}
