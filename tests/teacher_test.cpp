/*
 * Checks what a teacher uses: the command line, the answer key, the printed cards and the prompt
 * for a variant. The key's range of hitting speeds is tested in three ways that back each other
 * up: flown on the trial screen for a few variants, asked of trial_hits for every variant, and
 * compared with a fixed list. Screen tests run a procedure through run_scripted and then read the
 * display it left behind. The chosen variant is shared by the whole program, so a test that
 * changes it sets it back to 0.
 */
#include "lessons/lessons.h"
#include "lessons/problem.h"
#include "program/options.h"
#include "program/screens.h"
#include "screen/text.h"
#include "teacher/answer_key.h"
#include "teacher/cards.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Good and bad command lines side by side. Numbers are judged by value and not by length, so
// "0001-030" and "04821" pass while "0999" is refused as too small for a class code. Variant 0 may
// stand in an answer key but not on cards, nor in a key made for a class, whose pupils start at 1.
TEST(teacher_options, are_checked) {
    const struct {
        std::vector<const char*> args;
        // Otherwise a piece that the message must contain, not the whole of it.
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
        {{"--answer-key", "0"}, nullptr},
        {{"--answer-key", "0-3", "--csv"}, nullptr},
        {{"--answer-key", "0-100"},
         "--answer-key \"0-100\": variants are numbered 1 to 99, and 0 is the book's problem"},
        {{"--class", "4821", "--answer-key", "0-3"}, "is of pupils, numbered 1 to 99"},
        {{"--cards", "0-3", "a.html"}, "--cards \"0-3\": variants are numbered 1 to 99"},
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
        {{"--csv"}, "--csv goes with --answer-key, --answer-key-for or --read-codes"},
        {{"--cards", "1-4", "a.html", "--csv"},
         "--csv goes with --answer-key, --answer-key-for or --read-codes"},
        {{"--answer-key", "1-4", "--cards", "1-4", "a.html"}, "separate runs"},
        {{"--answer-key", "1-4", "--headless"}, "takes no other options"},
        {{"--answer-key", "1-4", "--variant", "3"}, "takes no other options"},
        {{"--variant", "3", "--ask-variant"}, "given or asked for, not both"},
        {{"--fullscreen", "--cards", "1-4", "a.html"}, "takes no other options"},
        {{"--class", "4821"}, nullptr},
        {{"--class", "999999", "--pupil", "7", "--fullscreen"}, nullptr},
        {{"--headless", "--class", "1000", "--pupil", "99"}, nullptr},
        {{"--ask-class"}, nullptr},
        {{"--class", "4821", "--answer-key", "1-30", "--csv"}, nullptr},
        {{"--class", "4821", "--cards", "1-30", "a.html"}, nullptr},
        {{"--read-codes", "4821", "-", "--csv"}, nullptr},
        {{"--class", "04821"}, nullptr},
        {{"--class", "999"}, "--class takes a class code, a number from 1000 to 999999: \"999\""},
        {{"--class", "0999"}, "from 1000 to 999999: \"0999\""},
        {{"--class", "1000000"}, "from 1000 to 999999: \"1000000\""},
        {{"--read-codes", "4821", "--csv"}, "--read-codes needs a file name, not the option"},
        {{"--class", "4821", "--pupil", "0"}, "--pupil takes a number in the class list"},
        {{"--pupil", "7"}, "--pupil goes with --class"},
        {{"--class", "4821", "--variant", "3"}, "the class gives each pupil's variant"},
        {{"--ask-class", "--ask-variant"}, "the class gives each pupil's variant"},
        {{"--ask-class", "--class", "4821"}, "given or asked for, not both"},
        {{"--class", "4821", "--pupil", "3", "--answer-key", "1-3"}, "takes no other options"},
        {{"--read-codes", "482", "-"}, "--read-codes takes a class code"},
        {{"--read-codes", "4821"}, "--read-codes needs a value"},
        {{"--read-codes", "4821", "-", "--class", "4821"}, "takes no other options but --csv"},
        {{"--read-codes", "4821", "-", "--cards", "1-3", "a.html"}, "separate runs"},
    };
    for (const auto& c : cases) {
        // The program's name takes the first place, as in main's own arguments.
        std::vector<const char*> argv = {"ballistics"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string error;
        const auto o = parse_options(int(argv.size()), argv.data(), error);
        SCOPED_TRACE(c.args[0] + std::string(" ") + (c.args.size() > 1 ? c.args[1] : ""));
        // A mismatch does not end the test, so one run reports each wrong case. The check of
        // c.error below keeps a null pointer out of the search.
        EXPECT_EQ(o.has_value(), c.error == nullptr) << error;
        if (c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // A message stays on one line and carries no raw escape character, even when it quotes
            // an argument that holds one, such as "x\x1b[2J".
            EXPECT_EQ(error.find_first_of("\n\x1b"), std::string::npos) << error;
        }
    }
    std::string error;
    const char* argv[] = {"ballistics", "--cards", "3-10", "out.html"};
    // The count of 4 includes the program's name.
    const auto o = parse_options(4, argv, error);
    // Both levels are checked, since the options and the range inside them are optional and are
    // dereferenced below.
    ASSERT_TRUE(o && o->cards);
    EXPECT_EQ(o->cards->first, 3);
    EXPECT_EQ(o->cards->last, 10);
    EXPECT_EQ(o->cards_file, "out.html");
}

TEST(variant_number, takes_one_or_two_digits_from_1_to_99) {
    // A 0 in the second column means refused. Signs, points, exponents, blanks and a third digit
    // are each enough for that, while a leading zero as in "07" is accepted.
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
        // Folds a missing result into 0, which is no variant's number within 1 to 99.
        const auto n = parse_variant_number(text);
        EXPECT_EQ(n.value_or(0), number) << text;
    }
}

namespace {

// Types a speed on the brief statement of the chosen variant and watches the drawn trial to its
// end: the continue prompt comes after a hit only.
bool drawn_trial_hits(double typed) {
    std::string entry = entry_text(typed);
    // Drops the leading zero when the text would be over five characters: "0.9999" is typed as
    // ".9999", while "9.999" and "11.07" have five and stay as they are.
    if (entry.starts_with("0.") && entry.size() > 5) entry.erase(0, 1);
    // Eight seconds are left for the flight after the keys. The result of run_scripted is ignored,
    // because it tells whether the screen returned by itself and not whether the trial hit; the
    // prompt in row 10 tells that.
    run_scripted(run_brief_statement, "\"" + entry + "\" Enter", 8);
    return text_row(10).find("ПРОБЕЛ(продолжение)") != std::string::npos;
}

} // namespace

// The key's ends, the speeds just outside them and the answer, flown by the trial screen itself.
TEST(answer_key, gives_the_speeds_the_drawn_trial_counts_as_hits) {
    // Only a handful of variants, as each is flown on the screen up to five times. The next test
    // covers the rest through trial_hits.
    for (const int variant : {0, 1, 17, 42, 73, 99}) {
        SCOPED_TRACE(variant);
        const answer_key_row row = make_answer_key_row(variant);
        // Both ends are optional and are dereferenced from here on, so a row without them must
        // stop the test.
        ASSERT_TRUE(row.lowest_hit && row.highest_hit);
        EXPECT_LE(*row.lowest_hit, row.answer);
        EXPECT_GE(*row.highest_hit, row.answer);
        // The row was made from a number passed in, but the statement screen flies the variant
        // chosen for the whole program, so the choice has to come before the first flight.
        choose_variant(variant);
        EXPECT_TRUE(drawn_trial_hits(row.answer));
        EXPECT_TRUE(drawn_trial_hits(*row.lowest_hit));
        EXPECT_TRUE(drawn_trial_hits(*row.highest_hit));
        // With the lowest hit at 0 there is no slower speed to type.
        if (*row.lowest_hit > 0) {
            EXPECT_FALSE(drawn_trial_hits(entry_below(*row.lowest_hit)));
        }
        // 40 is the top of the range of speeds these tests walk through, so an end lying there has
        // no outer neighbour to try.
        if (*row.highest_hit < 40) {
            EXPECT_FALSE(drawn_trial_hits(entry_above(*row.highest_hit)));
        }
    }
    // Later tests in the same process would otherwise start with variant 99.
    choose_variant(0);
}

// Entries have four significant digits, so the step changes at powers of ten and differs on the
// two sides of one: 10 is followed by 10.01 but preceded by 9.999, and 1 by 1.001 and 0.9999. An
// end found with one fixed step would be too coarse below 10 or would name speeds with a digit too
// many above it.
TEST(answer_key, takes_its_ends_at_the_entrys_own_steps) {
    const struct {
        double entry, below, above;
        const char* text;
    } steps[] = {
        {3.739, 3.738, 3.74, "3.739"}, {9.999, 9.998, 10, "9.999"},
        {10, 9.999, 10.01, "10.00"},   {11.07, 11.06, 11.08, "11.07"},
        {1, 0.9999, 1.001, "1.000"},   {0.1234, 0.1233, 0.1235, "0.1234"},
        {40, 39.99, 40.01, "40.00"},
    };
    for (const auto& c : steps) {
        // Compared with a tolerance of a few last bits, since steps such as 3.738 have no exact
        // binary form.
        EXPECT_DOUBLE_EQ(entry_below(c.entry), c.below) << c.text;
        EXPECT_DOUBLE_EQ(entry_above(c.entry), c.above) << c.text;
        EXPECT_EQ(entry_text(c.entry), c.text);
    }
    // Every variant's ends hit and the entries beside them miss.
    for (int variant = 0; variant <= last_variant; ++variant) {
        SCOPED_TRACE(variant);
        const answer_key_row row = make_answer_key_row(variant);
        ASSERT_TRUE(row.lowest_hit && row.highest_hit);
        const problem& p = row.data;
        EXPECT_TRUE(trial_hits(p, float(*row.lowest_hit)));
        EXPECT_TRUE(trial_hits(p, float(*row.highest_hit)));
        // One step outside must already miss, which shows that the end is the outermost hit and
        // not just some hit near it. The conversion to float gives the trial the precision it
        // flies with.
        EXPECT_FALSE(trial_hits(p, float(entry_below(*row.lowest_hit))));
        EXPECT_FALSE(trial_hits(p, float(entry_above(*row.highest_hit))));
    }
    // Where the ends lie between hundredths: every entry from 0 to 40, read as the statement
    // reads it, hits exactly between them.
    const struct {
        int variant;
        const char *lowest, *highest;
    } edges[] = {{9, "3.739", "4.858"}, {3, "7.911", "8.638"}, {45, "8.391", "9.117"}};
    for (const auto& c : edges) {
        SCOPED_TRACE(c.variant);
        const answer_key_row row = make_answer_key_row(c.variant);
        EXPECT_EQ(entry_text(*row.lowest_hit), c.lowest);
        EXPECT_EQ(entry_text(*row.highest_hit), c.highest);
        // Walks through the entries by their own steps: 9000 of 0.001 from 1 to 10, then 3000 of
        // 0.01 up to 40. For variant 9 this means misses up to 3.738, hits from 3.739 to 4.858 and
        // misses from 4.859 on.
        for (double entry = 0; entry <= 40; entry = entry_above(entry)) {
            // Both ends count as inside, so the walk has to arrive at the same double as the end.
            // If entry_above let rounding errors add up, the end itself could fall outside.
            const bool inside = entry >= *row.lowest_hit && entry <= *row.highest_hit;
            // The speed goes through its text and back, so the trial gets what a typed entry would
            // give and not the running double.
            ASSERT_EQ(trial_hits(row.data, std::stof(entry_text(entry))), inside) << entry;
        }
    }
}

// The hits of every problem, as the trial flown at every speed gave them before the search
// halved its way to their ends: the book's problem first, then variants 1 to 99.
TEST(answer_key, keeps_every_problems_hits) {
    // The index is the variant's number, six to a line, so the third line starts with variant 12.
    // The order must not change. Each string is the lowest and the highest hit as entry_text
    // writes them, with a blank between.
    const char* const hits[last_variant + 1] = {
        "9.239 11.07", "9.253 10.83", "10.68 11.76", "7.911 8.638", "16.75 17.97", "6.828 8.132",
        "8.315 9.064", "16.20 17.62", "10.80 11.82", "3.739 4.858", "11.06 12.83", "3.307 4.717",
        "6.370 7.158", "14.41 15.90", "8.663 9.758", "7.266 8.042", "13.91 15.28", "5.978 7.316",
        "4.170 5.213", "7.689 9.524", "7.575 8.751", "5.451 6.344", "6.733 8.643", "4.894 6.289",
        "1.355 2.599", "11.77 13.32", "7.677 8.895", "5.046 6.059", "11.96 13.66", "11.41 12.40",
        "3.685 4.713", "9.066 10.77", "6.715 7.889", "5.283 6.147", "14.02 15.39", "10.23 11.30",
        "5.903 6.762", "13.68 15.22", "4.838 6.516", "3.193 4.399", "11.95 13.71", "8.922 10.09",
        "8.349 9.090", "13.77 15.32", "13.42 14.31", "8.391 9.117", "13.81 15.38", "9.900 11.06",
        "1.267 2.452", "15.69 17.10", "9.914 11.01", "5.475 6.368", "10.63 12.30", "7.005 8.306",
        "5.175 6.077", "8.696 10.28", "4.216 5.848", "3.728 4.835", "12.75 14.18", "4.677 6.306",
        "5.579 6.459", "15.75 17.09", "7.254 8.410", "4.059 5.059", "10.87 12.57", "8.801 9.866",
        "7.652 8.409", "13.62 15.02", "12.37 13.37", "7.505 8.299", "13.47 14.91", "4.841 6.258",
        "6.891 7.743", "11.69 13.11", "10.33 11.39", "1.274 2.625", "15.12 16.38", "5.859 7.178",
        "7.114 7.961", "14.76 16.04", "8.948 10.14", "3.160 4.134", "11.82 13.22", "7.211 8.508",
        "1.390 2.615", "11.19 12.62", "10.72 11.75", "2.511 3.638", "15.82 17.05", "4.691 6.154",
        "6.002 6.879", "14.24 15.59", "8.053 9.126", "7.505 8.275", "11.92 13.41", "7.983 9.152",
        "2.045 3.250", "11.64 13.15", "11.60 12.53", "6.846 7.650",
    };
    for (int variant = 0; variant <= last_variant; ++variant) {
        const answer_key_row row = make_answer_key_row(variant);
        ASSERT_TRUE(row.lowest_hit && row.highest_hit) << variant;
        // Compared as text, which fixes the number of digits too: "7.911" below 10 and "16.75"
        // above it.
        EXPECT_EQ(entry_text(*row.lowest_hit) + " " + entry_text(*row.highest_hit), hits[variant])
            << variant;
    }
}

// h, t and the path of the locomotive's middle worked by hand, each rounded at the end:
// the book's 5 + 20² · 0.25 / 20 = 10, 1 + √2 = 2.414, 17.32 · 2.414 - 15 - 1.25 = 25.565;
// variant 2's 4 + 21² · 0.5 / 20 = 15.025, a half that goes up, 1.485 + √3.005 = 3.218,
// 14.85 · 3.218 - 11.25 = 36.541; variant 3's 7 + 25² · 0.75 / 20 = 30.4375, 2.165 + √6.0875 =
// 4.632, 12.5 · 4.632 - 19.25 = 38.654.
TEST(answer_key, gives_the_steps_of_a_pupils_paper) {
    // The expected figures are texts with two decimals, as a pupil would write them down.
    const struct {
        int variant;
        const char *h, *t, *path, *answer;
    } cases[] = {
        {0, "10.00", "2.41", "25.57", "10.59"},
        {2, "15.03", "3.22", "36.54", "11.35"},
        {3, "30.44", "4.63", "38.65", "8.34"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        const answer_key_row row = make_answer_key_row(c.variant);
        // The row keeps unrounded values and rounds them only for printing. That matters for the
        // answer: the book's 25.565 / 2.414 gives 10.59, while dividing the printed 25.57 by 2.41
        // would give 10.61.
        EXPECT_EQ(hundredths_text(row.peak_height), c.h);
        EXPECT_EQ(hundredths_text(row.flight_time), c.t);
        EXPECT_EQ(hundredths_text(row.middle_path), c.path);
        EXPECT_EQ(speed_text(row.answer), c.answer);
    }
}

TEST(answer_key, prints_a_table_and_csv_with_the_solution_screens_answer) {
    // Both ends of the range belong to it, so {1, 3} makes three rows.
    const std::string table = answer_key({1, 3}, key_format::table);
    const std::string csv = answer_key({1, 3}, key_format::csv);
    for (const std::string& text : {table, csv}) {
        // A heading and three lines.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
    }
    // The middle variant of the range, whose line is looked for in the whole table further down.
    const answer_key_row row = make_answer_key_row(2);
    const problem& p = row.data;
    const std::string line = answer_key_line(row, key_format::csv);
    // For a spreadsheet in a Russian locale: ";" between the fields, a decimal comma.
    const auto comma = [](std::string text) {
        // Applied to single fields before they are joined. The integer angle has no point and goes
        // without it.
        std::replace(text.begin(), text.end(), '.', ',');
        return text;
    };
    // Spells out the order of the fields, which must stay that of the heading below: eleven fields
    // in each. The answer is worked out afresh by answer_speed and not taken from the row, so the
    // key cannot drift from the speed the solution gives.
    EXPECT_EQ(line, "2;" + comma(data_number(p.hill)) + ";" + comma(data_number(p.speed)) + ";" +
                        std::to_string(p.angle) + ";" + comma(data_number(p.distance)) + ";" +
                        comma(hundredths_text(row.peak_height)) + ";" +
                        comma(hundredths_text(row.flight_time)) + ";" +
                        comma(hundredths_text(row.middle_path)) + ";" +
                        comma(speed_text(answer_speed(p))) + ";" +
                        comma(entry_text(*row.lowest_hit)) + ";" +
                        comma(entry_text(*row.highest_hit)) + "\n");
    EXPECT_EQ(answer_key_heading(key_format::csv),
              "вариант;H (м);V0 (м/с);α (°);S (м);h (м);t (с);путь середины (м);ответ (м/с);"
              "попадание от (м/с, ввод до 0,001);до (м/с, ввод до 0,001)\n");
    EXPECT_NE(table.find(answer_key_line(row, key_format::table)), std::string::npos);
    // The book's problem, as the solution screen and the trial show it.
    const answer_key_row book = make_answer_key_row(0);
    // Written out as a literal, so that a fault shared by the helpers used above would still show.
    // The two ends keep their own precision, 9,239 and 11,07, beside figures with two decimals.
    EXPECT_EQ(answer_key_line(book, key_format::csv),
              "0;5;20;30;15;10,00;2,41;25,57;10,59;9,239;11,07\n");
    // Every figure under the end of its heading.
    const std::string heading = answer_key_heading(key_format::table);
    const std::string book_line = answer_key_line(book, key_format::table);
    for (const char* end : {"вариант", "H, м", "V0, м/с", "α, °", "S, м", "h, м", "t, с", "путь, м",
                            "ответ, м/с", "попадание от"}) {
        SCOPED_TRACE(end);
        // Cuts the heading just behind the label, so that its width is the column where the figure
        // has to end.
        const std::string before = heading.substr(0, heading.find(end) + std::strlen(end));
        // Width in screen cells, not bytes: "вариант" takes seven cells but fourteen bytes. The
        // line of figures is plain ASCII, so there a cell number serves as an index.
        const std::size_t cells = text_cells(before);
        // Guards the indexing in the next two checks against a line shorter than its heading.
        ASSERT_LE(cells, book_line.size());
        EXPECT_NE(book_line[cells - 1], ' ');
        // A blank or the end of the line must follow, or the figure would run on past its heading.
        EXPECT_TRUE(cells == book_line.size() || book_line[cells] == ' ');
    }
    // The fraction is kept when there is one; whole numbers print without a point, like the 5, 20
    // and 15 in the book's line.
    EXPECT_EQ(data_number(2.5f), "2.5");
}

TEST(cards, escape_their_text) {
    // The ampersand is the delicate one: those that escaping itself brings in must not be escaped
    // again, or "&lt;" would turn into "&amp;lt;".
    EXPECT_EQ(html_escaped(R"(<a href="x">'&'</a>)"),
              "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
    // Letters and signs outside ASCII pass through unchanged.
    EXPECT_EQ(html_escaped("ДАНО: α = 30°"), "ДАНО: α = 30°");
}

TEST(cards, put_four_to_a_sheet_and_the_key_on_its_own_and_load_nothing) {
    // Variants 5 to 13 are nine cards, which fill two sheets of four and leave one card on a
    // third.
    const std::string page = cards_page({5, 13});
    auto count = [&](const std::string& what) {
        int n = 0;
        // Moves on by one byte after each find, and stops when nothing more is found.
        for (auto at = page.find(what); at != std::string::npos; at = page.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("<section class=\"sheet cards\">"), 3);
    EXPECT_EQ(count("<section class=\"card\""), 9);
    EXPECT_EQ(count("<section class=\"sheet key\">"), 1);
    EXPECT_EQ(count("<tr><td>"), 9);
    // Each card carries its drawing, inside its own section.
    for (auto at = page.find("<section class=\"card\""); at != std::string::npos;
         at = page.find("<section class=\"card\"", at + 1)) {
        // Takes the first closing tag after the card's opening one, so a card must not hold a
        // section of its own.
        const auto end = page.find("</section>", at);
        EXPECT_NE(page.substr(at, end - at).find("<svg class=\"scene\""), std::string::npos);
    }
    // Together with the loop, which found a drawing in each of the nine cards, this total means
    // exactly one in each.
    EXPECT_EQ(count("<svg"), 9);
    // The key comes after the last card, so its sheet can be kept apart when the cards are handed
    // out.
    EXPECT_LT(page.find("Вариант 13"), page.find("sheet key"));
    EXPECT_EQ(page.find("Вариант 14"), std::string::npos);
    // Pieces of markup that could make a browser fetch something. The page must work from the file
    // alone, so not even a namespace address is allowed in the drawings.
    for (const char* outside : {"http", "//", "url(", "@import", "<script", "<link", "src="})
        EXPECT_EQ(count(outside), 0) << outside;
}

TEST(variant_prompt, shows_its_screen_and_refuses_what_is_no_variant) {
    // A value the prompt is not expected to return, so a run that never got an answer can be told
    // apart.
    int chosen = -1;
    const auto ask = [&] { chosen = ask_for_variant(); };
    // Without keys the prompt keeps waiting until the run's time is out, so false is the expected
    // result and the display holds the untouched prompt.
    ASSERT_FALSE(run_scripted(ask, ""));
    EXPECT_EQ(text_row(11), std::string(23, ' ') + "Введите номер варианта от 1 до 99");
    EXPECT_EQ(text_row(16), "");
    expect_matches_golden("variant_prompt", the_display().pixels);

    // A refused number does not end the prompt: it shows the message and asks again, so this run
    // is cut off by time as well.
    ASSERT_FALSE(run_scripted(ask, "\"0\" Enter"));
    EXPECT_EQ(text_row(16), std::string(18, ' ') + "Такого варианта нет: нужен номер от 1 до 99");
    // Only the label is left, which shows that the refused entry was cleared from the field.
    EXPECT_EQ(text_row(14), std::string(32, ' ') + "Вариант:");
    expect_matches_golden("variant_prompt_refused", the_display().pixels);

    // An empty or blank entry chooses 0, the book's problem. The field takes two characters and
    // drops the rest, so "100" is read as 10 and the long row of nines as 99. Blanks around a
    // number are accepted here, though parse_variant_number refuses them.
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
        {"\"9999999999999999999999999999999999\" Enter", 99},
        {"\"100\" Enter", 10},
    };
    for (const auto& c : cases) {
        // Reset for each case, or the number from the case before could pass for this one's.
        chosen = -1;
        EXPECT_TRUE(run_scripted(ask, c.keys)) << c.keys;
        EXPECT_EQ(chosen, c.variant) << c.keys;
    }
}

TEST(variant_prompt, keeps_a_long_entry_inside_its_frame) {
    const auto ask = [] { ask_for_variant(); };
    // Fifty digits and no Enter, so the entry is still standing in the field when the run's time
    // is out.
    ASSERT_FALSE(run_scripted(ask, "\"" + std::string(50, '1') + "\""));
    EXPECT_EQ(text_row(14), std::string(32, ' ') + "Вариант: 11");
    // Nothing has wrapped on to the row below.
    EXPECT_EQ(text_row(15), "");
    // Both lines of the frame's right side, on the field's row.
    EXPECT_EQ(colour_at(35, -4), 14);
    EXPECT_EQ(colour_at(35.5, -4), 14);
}
