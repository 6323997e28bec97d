#include "lessons/lessons.h"
#include "lessons/problem.h"
#include "program/options.h"
#include "program/screens.h"
#include "teacher/answer_key.h"
#include "teacher/cards.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

TEST(teacher_options, are_checked) {
    const struct {
        std::vector<const char*> args;
        const char* error; // nullptr when the line is good
    } cases[] = {
        {{"--answer-key", "1-30"}, nullptr},
        {{"--answer-key", "17", "--csv"}, nullptr},
        {{"--csv", "--answer-key", "99-99"}, nullptr},
        {{"--cards", "1-30", "cards.html"}, nullptr},
        {{"--ask-variant"}, nullptr},
        {{"--ask-variant", "--fullscreen"}, nullptr},
        {{"--headless", "--ask-variant", "--keys", "Enter"}, nullptr},
        {{"--answer-key", "017"}, nullptr},
        {{"--answer-key", "0001-030"}, nullptr},
        {{"--cards", "1-30", "--", "--csv"}, nullptr},
        {{"--answer-key", "0-3"}, "--answer-key \"0-3\": variants are numbered 1 to 99"},
        {{"--answer-key", "1-0100"}, "numbered 1 to 99"},
        {{"--answer-key", "1-30 "}, "--answer-key \"1-30 \": a range"},
        {{"--answer-key", "1-100"}, "numbered 1 to 99"},
        {{"--answer-key", "30-1"}, "the first variant of a range comes before the last"},
        {{"--answer-key", "1-"}, "a number or two joined by a dash"},
        {{"--answer-key", "-5"}, "a number or two joined by a dash"},
        {{"--answer-key", "1-2-3"}, "a number or two joined by a dash"},
        {{"--answer-key", "+1"}, "a number or two joined by a dash"},
        {{"--answer-key", "1.5"}, "a number or two joined by a dash"},
        {{"--answer-key", "x\x1b[2J"}, "x\\x1b[2J"},
        {{"--answer-key"}, "--answer-key needs a value"},
        {{"--cards", "1-4"}, "--cards needs a value"},
        {{"--cards", "1-4", ""}, "--cards needs a file name"},
        {{"--cards", "1-30", "--csv"}, "--cards needs a file name, not the option \"--csv\""},
        {{"--cards", "1-30", "--"}, "--cards needs a file name, not the option \"--\""},
        {{"--csv"}, "--csv goes with --answer-key or --answer-key-for"},
        {{"--cards", "1-4", "a.html", "--csv"}, "--csv goes with --answer-key or --answer-key-for"},
        {{"--answer-key", "1-4", "--cards", "1-4", "a.html"}, "separate runs"},
        {{"--answer-key", "1-4", "--headless"}, "takes no other options"},
        {{"--answer-key", "1-4", "--variant", "3"}, "takes no other options"},
        {{"--variant", "3", "--ask-variant"}, "given or asked for, not both"},
        {{"--fullscreen", "--cards", "1-4", "a.html"}, "takes no other options"},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"ballistics"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string error;
        const auto o = parse_options(int(argv.size()), argv.data(), error);
        SCOPED_TRACE(c.args[0] + std::string(" ") + (c.args.size() > 1 ? c.args[1] : ""));
        EXPECT_EQ(o.has_value(), c.error == nullptr) << error;
        if (c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_EQ(error.find_first_of("\n\x1b"), std::string::npos) << error;
        }
    }
    std::string error;
    const char* argv[] = {"ballistics", "--cards", "3-10", "out.html"};
    const auto o = parse_options(4, argv, error);
    ASSERT_TRUE(o && o->cards);
    EXPECT_EQ(o->cards->first, 3);
    EXPECT_EQ(o->cards->last, 10);
    EXPECT_EQ(o->cards_file, "out.html");
}

TEST(variant_number, takes_one_or_two_digits_from_1_to_99) {
    for (const auto& [text, number] : std::vector<std::pair<const char*, int>>{{"1", 1},
                                                                               {"17", 17},
                                                                               {"07", 7},
                                                                               {"99", 99},
                                                                               {"0", 0},
                                                                               {"100", 0},
                                                                               {"", 0},
                                                                               {"-1", 0},
                                                                               {"+5", 0},
                                                                               {"5.", 0},
                                                                               {"1e1", 0},
                                                                               {" 5", 0},
                                                                               {"пять", 0}}) {
        const auto n = parse_variant_number(text);
        EXPECT_EQ(n.value_or(0), number) << text;
    }
}

namespace {

// Types a speed on the brief statement of the chosen variant and watches the drawn trial to its
// end: the continue prompt comes after a hit only.
bool drawn_trial_hits(double typed) {
    char entry[16];
    std::snprintf(entry, sizeof entry, "%.2f", typed);
    run_scripted(run_brief_statement, std::string("\"") + entry + "\" Enter", 8);
    return text_row(10).find("ПРОБЕЛ(продолжение)") != std::string::npos;
}

} // namespace

// The key's ends, the speeds just outside them and the answer, flown by the trial screen itself.
TEST(answer_key, gives_the_speeds_the_drawn_trial_counts_as_hits) {
    for (const int variant : {0, 1, 17, 42, 73, 99}) {
        SCOPED_TRACE(variant);
        const answer_key_row row = make_answer_key_row(variant);
        ASSERT_TRUE(row.lowest_hit && row.highest_hit);
        EXPECT_LE(*row.lowest_hit, row.answer);
        EXPECT_GE(*row.highest_hit, row.answer);
        choose_variant(variant);
        EXPECT_TRUE(drawn_trial_hits(row.answer));
        EXPECT_TRUE(drawn_trial_hits(*row.lowest_hit));
        EXPECT_TRUE(drawn_trial_hits(*row.highest_hit));
        if (*row.lowest_hit > 0) {
            EXPECT_FALSE(drawn_trial_hits(*row.lowest_hit - 0.01));
        }
        if (*row.highest_hit < 40) {
            EXPECT_FALSE(drawn_trial_hits(*row.highest_hit + 0.01));
        }
    }
    choose_variant(0);
}

TEST(answer_key, prints_a_table_and_csv_with_the_solution_screens_answer) {
    const std::string table = answer_key({1, 3}, key_format::table);
    const std::string csv = answer_key({1, 3}, key_format::csv);
    for (const std::string& text : {table, csv}) {
        // A heading and three lines.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
    }
    const answer_key_row row = make_answer_key_row(2);
    const problem& p = row.data;
    const std::string line = answer_key_line(row, key_format::csv);
    EXPECT_EQ(line, "2," + data_number(p.hill) + "," + data_number(p.speed) + "," +
                        std::to_string(p.angle) + "," + data_number(p.distance) + "," +
                        speed_text(answer_speed(p)) + "," + speed_text(*row.lowest_hit) + "," +
                        speed_text(*row.highest_hit) + "\n");
    EXPECT_NE(table.find(answer_key_line(row, key_format::table)), std::string::npos);
    // The book's problem, as the solution screen and the trial show it.
    const answer_key_row book = make_answer_key_row(0);
    EXPECT_EQ(answer_key_line(book, key_format::csv), "0,5,20,30,15,10.59,9.24,11.07\n");
    EXPECT_EQ(data_number(2.5f), "2.5");
}

TEST(cards, escape_their_text) {
    EXPECT_EQ(html_escaped(R"(<a href="x">'&'</a>)"),
              "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
    EXPECT_EQ(html_escaped("ДАНО: α = 30°"), "ДАНО: α = 30°");
}

TEST(cards, put_four_to_a_sheet_and_the_key_on_its_own_and_load_nothing) {
    const std::string page = cards_page({5, 13});
    auto count = [&](const std::string& what) {
        int n = 0;
        for (auto at = page.find(what); at != std::string::npos; at = page.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("<section class=\"sheet cards\">"), 3);
    EXPECT_EQ(count("<section class=\"card\""), 9);
    EXPECT_EQ(count("<section class=\"sheet key\">"), 1);
    EXPECT_EQ(count("<tr><td>"), 9);
    EXPECT_LT(page.find("Вариант 13"), page.find("sheet key"));
    EXPECT_EQ(page.find("Вариант 14"), std::string::npos);
    for (const char* outside : {"http", "//", "url(", "@import", "<script", "<link", "src="})
        EXPECT_EQ(count(outside), 0) << outside;
}

TEST(variant_prompt, shows_its_screen_and_refuses_what_is_no_variant) {
    int chosen = -1;
    const auto ask = [&] { chosen = ask_for_variant(); };
    ASSERT_FALSE(run_scripted(ask, ""));
    EXPECT_EQ(text_row(11), std::string(23, ' ') + "Введите номер варианта от 1 до 99");
    EXPECT_EQ(text_row(16), "");
    expect_matches_golden("variant_prompt", the_display().pixels);

    ASSERT_FALSE(run_scripted(ask, "\"100\" Enter"));
    EXPECT_EQ(text_row(16), std::string(18, ' ') + "Такого варианта нет: нужен номер от 1 до 99");
    EXPECT_EQ(text_row(14), std::string(32, ' ') + "Вариант:");
    expect_matches_golden("variant_prompt_refused", the_display().pixels);

    const struct {
        const char* keys;
        int variant;
    } cases[] = {
        {"Enter", 0},
        {"\"  \" Enter", 0},
        {"\"17\" Enter", 17},
        {"\" 7 \" Enter", 7},
        {"\"99\" Enter", 99},
        {"\"0\" Enter \"abc\" Enter \"1.5\" Enter \"5\" Enter", 5},
        {"\"1\" Backspace \"2\" Enter", 2},
        {"\"9999999999999999999999999999999999\" Enter Enter", 0},
    };
    for (const auto& c : cases) {
        chosen = -1;
        EXPECT_TRUE(run_scripted(ask, c.keys)) << c.keys;
        EXPECT_EQ(chosen, c.variant) << c.keys;
    }
}
