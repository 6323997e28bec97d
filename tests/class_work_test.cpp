/*
 * Follows a pupil's work in a class from the prompts to the teacher's desk: the statements show
 * the pupil's number and variant, a scripted lesson makes a result code, and the teacher's side
 * reads codes back out of a chat and prints the key and cards. The lesson tests share state that
 * lives outside the screens: start_class_work begins a fresh count of shots and time, and the
 * screens run after it add to that until the first hit. So the order of the run_scripted calls
 * within a test is part of what it checks.
 */
#include "lessons/class_variants.h"
#include "lessons/class_work.h"
#include "lessons/lessons.h"
#include "lessons/problem.h"
#include "lessons/trial_shot.h"
#include "program/screens.h"
#include "screen/text.h"
#include "teacher/answer_key.h"
#include "teacher/cards.h"
#include "teacher/class_code.h"
#include "teacher/read_codes.h"
#include "teacher/result_code.h"
#include "tests/support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int class_code = 4821;

// A class's pupil on a fresh lesson, and the lesson without a class again afterwards.
struct pupil_of_class : ::testing::Test {
    void SetUp() override {
        set_result_code_maker(result_code_for);
        start_class_work(class_code, 7);
    }
    void TearDown() override {
        // This state outlives a test, so the class is ended and variant 0, the book's own problem,
        // is put back for tests that expect the book's numbers.
        start_class_work(0, 0);
        choose_variant(0);
    }
};

std::string answer_of_pupil_7() {
    return speed_text(answer_speed(variant_problem(class_variant(class_code, 7))));
}

} // namespace

TEST_F(pupil_of_class, gets_the_variant_of_their_number_on_the_statements) {
    const int variant = class_variant(class_code, 7);
    EXPECT_EQ(current_problem().variant, variant);
    run_scripted(run_brief_statement, "", 0.5);
    EXPECT_EQ(text_row(1),
              "ДАНО:" + std::string(30, ' ') + "№ 7 · вариант " + std::to_string(variant));
    // Where the demonstration and the solution name a variant: from column 36 of row 1.
    const std::string caption = "№ 7 · вариант " + std::to_string(variant);
    for (const auto screen : {run_demonstration, show_solution}) {
        run_scripted(screen, "", 0.5);
        const std::string row = text_row(1);
        // find counts bytes, and a Cyrillic letter takes two, so what stands before the caption is
        // measured in cells: 35 of them put it at column 36.
        const auto at = row.find(caption);
        ASSERT_NE(at, std::string::npos) << row;
        EXPECT_EQ(text_cells(row.substr(0, at)), 35) << row;
    }
    run_scripted(show_full_statement, "", 0.5);
    // In the middle of the frame, where a variant alone stands at column 36.
    EXPECT_EQ(text_row(10), std::string(31, ' ') + "№ 7 · вариант " + std::to_string(variant));
}

// A miss, a long wait, the hit, and one shot more: the code shows from the hit on, above the
// flights, and holds the shots and the minutes up to the first hit only.
TEST_F(pupil_of_class, sees_the_code_from_the_first_hit_on) {
    run_scripted(run_brief_statement, "\"12\" Enter wait:6", 0.5);
    EXPECT_EQ(text_row(result_code_row), "");
    EXPECT_EQ(shown_result_code(), "");

    const std::string answer = answer_of_pupil_7();
    // Starts the lesson over, so that the shot of 12 m/s above is not counted and the code holds 2
    // shots, not 3.
    start_class_work(class_code, 7);
    run_scripted(run_brief_statement,
                 "\"12\" Enter wait:130 Space wait:1 \"" + answer +
                     "\" Enter wait:5 Space wait:1 \"20\" Enter",
                 3);
    const std::string code = shown_result_code();
    EXPECT_EQ(text_row(result_code_row), std::string(26, ' ') + "Код для учителя: " + code);
    const decoded_result got = decode_result(class_code, code);
    ASSERT_EQ(got.reading, code_reading::read) << code;
    // The wait of 130 seconds makes 2 minutes up to the hit. The shot at 20 m/s comes after it and
    // leaves the shots at 2; 1200 is the first speed, 12 m/s, in hundredths.
    EXPECT_EQ(got.result, (pupil_result{7, true, 2, 1200, 2}));
}

TEST_F(pupil_of_class, gets_the_code_on_the_closing_screen_without_a_hit) {
    run_scripted(run_brief_statement, "\"5\" Enter wait:6 Space wait:1 \"6.5\" Enter wait:6", 0.5);
    run_scripted(show_closing_screen, "", 0);
    const decoded_result got = decode_result(class_code, shown_result_code());
    ASSERT_EQ(got.reading, code_reading::read);
    // Without a hit both shots count, the first speed stays 5 m/s, or 500 hundredths, and the few
    // seconds make 0 minutes.
    EXPECT_EQ(got.result, (pupil_result{7, false, 2, 500, 0}));
    EXPECT_EQ(text_row(18), std::string(26, ' ') + "Код для учителя: " + shown_result_code());
    // The stop report follows the credits where it always does.
    EXPECT_EQ(the_display().cursor_row, 14);
}

// The solution looked at before the first hit marks the code; looked at after it, it does not.
TEST_F(pupil_of_class, marks_the_solution_open_before_the_first_hit) {
    const std::string answer = answer_of_pupil_7();
    for (const bool before : {true, false}) {
        // Each pass needs a fresh lesson: the solution's mark and the hit from the first would
        // otherwise carry over into the second.
        start_class_work(class_code, 7);
        if (before) run_scripted(show_solution, "", 0.5);
        run_scripted(run_brief_statement, "\"" + answer + "\" Enter wait:5", 0.5);
        if (!before) run_scripted(show_solution, "", 0.5);
        run_scripted(show_closing_screen, "", 0);
        const decoded_result got = decode_result(class_code, shown_result_code());
        ASSERT_EQ(got.reading, code_reading::read);
        EXPECT_EQ(got.result.solution_seen, before);
        EXPECT_TRUE(got.result.hit);
    }
    // With no shot at all the closing screen still makes a code, which holds the solution's mark,
    // 0 shots and no first speed.
    start_class_work(class_code, 7);
    run_scripted(show_solution, "", 0.5);
    run_scripted(show_closing_screen, "", 0);
    EXPECT_EQ(decode_result(class_code, shown_result_code()).result,
              (pupil_result{7, false, 0, std::nullopt, 0, true}));
}

TEST(class_prompts, take_a_number_or_a_code_and_refuse_the_rest) {
    int got = -1;
    // 100 is refused and then the keys run out, so the prompt does not return, and its screen with
    // the refusal is left to be looked at.
    ASSERT_FALSE(run_scripted([&] { got = ask_for_pupil(class_code); }, "\"100\" Enter"));
    EXPECT_EQ(text_row(14), std::string(30, ' ') + "Номер в журнале:");
    EXPECT_EQ(text_row(16), std::string(19, ' ') + "Такого номера нет: нужен номер от 1 до 99");
    EXPECT_EQ(text_row(18), std::string(34, ' ') + "Класс 4821");
    expect_matches_golden("pupil_prompt_refused", the_display().pixels);
    // The prompt asks again until an entry will do, so the refused ones stand before the good one.
    // Blanks around a number are let through, blanks within a class code are not; 0482 has four
    // digits but is below 1000. An empty entry is refused for a pupil's number, while for a class
    // code it gives 0, no class.
    const struct {
        bool class_code;
        const char* keys;
        int got;
    } cases[] = {
        {false, "\"7\" Enter", 7},
        {false, "Enter \"0\" Enter \"07\" Enter", 7},
        {false, "\"1.5\" Enter \"-3\" Enter \" 99 \" Enter", 99},
        {true, "Enter", 0},
        {true, "\"4821\" Enter", 4821},
        {true, "\"0482\" Enter \"482\" Enter \"1234567\" Enter \"48 21\" Enter \"999999\" Enter",
         999999},
    };
    for (const auto& c : cases) {
        got = -1;
        EXPECT_TRUE(run_scripted(
            [&] { got = c.class_code ? ask_for_class_code() : ask_for_pupil(class_code); }, c.keys))
            << c.keys;
        EXPECT_EQ(got, c.got) << c.keys;
    }
    ASSERT_FALSE(run_scripted([&] { got = ask_for_class_code(true); }, ""));
    EXPECT_EQ(text_row(16), std::string(21, ' ') + "Такого кода нет: нужно от 4 до 6 цифр");
}

// A chat's export: names, times and words around the codes, one pasted twice (once retyped in
// lower case with a Cyrillic letter), one with a typo, one of another class, and two different
// codes from pupil 7.
TEST(read_codes, finds_the_codes_in_a_chat_and_tells_what_is_wrong) {
    const std::string a = encode_result(class_code, {12, false, 5, 1200, 40});
    const std::string b = encode_result(class_code, {7, true, 2, 1059, 3});
    const std::string c = encode_result(class_code, {7, true, 1, 1100, 1, true});
    const std::string d = encode_result(class_code, {3, true, 31, 905, 63, true});
    const std::string other = encode_result(4822, {3, true, 1, 600, 1});
    std::string retyped;
    // The Cyrillic letter is two bytes in UTF-8, so each step appends a string, not a char.
    // Reading takes it back to C, so that the copy counts as the same code.
    for (const char ch : a) retyped += ch == 'C' ? "с" : std::string(1, char(std::tolower(ch)));
    std::string typo = b;
    // Z, or Y where Z already stands, so the character changes whatever the code is; the CRC
    // catches any one wrong character.
    typo[0] = typo[0] == 'Z' ? 'Y' : 'Z';
    // DEPARTMENT and 12-3456-7890 each have ten characters of the alphabet, yet must give no row,
    // not even as a typo.
    const std::string chat = "[14:05] Маша: мой код " + a + ", вот\n[14:06] Петя: " + b +
                             "\n[14:07] Маша: " + retyped + "\nВася " + typo + " (не уверен)\n" +
                             other + "\nПетя ещё раз:" + c + "\nDEPARTMENT 10:59 12-3456-7890\n" +
                             "Коля: " + d + "\n";
    const auto v = [](int pupil) { return std::to_string(class_variant(class_code, pupil)); };
    // The answer with the decimal comma of a Russian spreadsheet.
    const auto answer = [](int pupil) {
        std::string text =
            speed_text(answer_speed(variant_problem(class_variant(class_code, pupil))));
        text[text.find('.')] = ',';
        return text;
    };
    // Rows go by the pupil's number, not by place in the chat, and the codes that do not read come
    // last. The copy of pupil 12's code adds no row. Counts at their most, 31 and 63, get a plus,
    // as they may stand for more. Notes are quoted because two of them are joined by a semicolon,
    // the separator itself.
    EXPECT_EQ(read_codes(class_code, chat, key_format::csv),
              "№;вариант;попал;выстрелов;первая скорость (м/с);ответ (м/с);минут;замечание\n"
              "3;" +
                  v(3) + ";да;31+;9,05;" + answer(3) +
                  ";63+;\"решение открыто до попадания\"\n"
                  "7;" +
                  v(7) + ";да;2;10,59;" + answer(7) +
                  ";3;\"у номера 7 разные коды\"\n"
                  "7;" +
                  v(7) + ";да;1;11,00;" + answer(7) +
                  ";1;\"решение открыто до попадания; у номера 7 разные коды\"\n"
                  "12;" +
                  v(12) + ";нет;5;12,00;" + answer(12) +
                  ";40;\n"
                  ";;;;;;;\"опечатка в коде " +
                  typo +
                  "\"\n"
                  ";;;;;;;\"код другого класса: " +
                  other + "\"\n");
    const std::string table = read_codes(class_code, chat, key_format::table);
    EXPECT_EQ(table.substr(0, table.find('\n')),
              " №  вариант  попал  выстрелов  первая скорость  ответ  минут  замечание");
    // The variant is right-aligned under its heading of 7 letters, and the table keeps the decimal
    // point where the CSV has a comma.
    EXPECT_NE(table.find("\n12  " + std::string(7 - v(12).size(), ' ') + v(12) +
                         "    нет          5            12.00"),
              std::string::npos)
        << table;
    // The counts at their most, and the solution's note.
    EXPECT_NE(table.find("        31+             9.05"), std::string::npos) << table;
    EXPECT_NE(table.find("  63+  решение открыто до попадания\n"), std::string::npos) << table;
    // The page's table holds the CSV's cells, a code that does not read across its row.
    const std::string html = read_codes_html(class_code, chat);
    EXPECT_NE(html.find("<tr><td>3</td><td>" + v(3) + "</td><td>да</td><td>31+</td><td>9,05</td>"),
              std::string::npos)
        << html;
    EXPECT_NE(
        html.find("<tr class=\"unread\"><td colspan=\"8\">опечатка в коде " + typo + "</td></tr>"),
        std::string::npos)
        << html;
    // Text without a code: the CSV is its heading alone, the table says so.
    EXPECT_EQ(read_codes(class_code, "нет кодов", key_format::csv),
              "№;вариант;попал;выстрелов;первая скорость (м/с);ответ (м/с);минут;замечание\n");
    const std::string none = read_codes(class_code, "нет кодов", key_format::table);
    EXPECT_EQ(none.substr(none.find('\n') + 1), "кодов не найдено\n");
}

TEST(class_key, gives_each_pupils_number_its_variants_key_and_cards) {
    const int variant = class_variant(class_code, 2);
    const std::string line = answer_key_line(make_answer_key_row(variant), key_format::csv);
    // The class's key is the plain key with the pupil's number put in front, so its heading and
    // pupil 2's line are compared with those made without a class.
    const std::string key = class_answer_key(class_code, {2, 3}, key_format::csv);
    EXPECT_EQ(key.substr(0, key.find('\n') + 1), "№;" + answer_key_heading(key_format::csv));
    EXPECT_NE(key.find("\n2;" + line), std::string::npos) << key;
    // Pupil 2 must appear twice on the page: in the caption of a card and in a row of the answers.
    const std::string page = class_cards_page(class_code, {1, 5});
    EXPECT_NE(page.find("<span>№ 2 · вариант " + std::to_string(variant) + "</span>"),
              std::string::npos);
    EXPECT_NE(page.find("<tr><td>2</td><td>" + std::to_string(variant) + "</td>"),
              std::string::npos);
    EXPECT_NE(page.find("ответы класса 4821, № 1–5"), std::string::npos);
}
