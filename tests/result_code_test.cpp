#include "teacher/result_code.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int class_code = 4821;

// The code's ten characters in the alphabet, without its dashes.
std::string bare(const std::string& code) {
    // Without the dashes each index is a character that carries data, so the typo test can change
    // or swap positions without touching a separator.
    std::string out;
    for (const char c : code)
        if (c != '-') out += c;
    return out;
}

} // namespace

// Codes handed out once read the same in every later version. The solution's mark took the
// shots' top bit, so a code made before it with 32 shots or more reads as 32 fewer and the
// solution open.
TEST(result_code, keeps_its_form) {
    EXPECT_EQ(encode_result(4821, {7, true, 2, 1059, 3}), "ZECS-K627-VR");
    EXPECT_EQ(decode_result(1000, "624T-HSPC-3K").result,
              (pupil_result{99, false, 31, 4000, 63, true}));
    EXPECT_EQ(encode_result(1000, {99, false, 31, 4000, 63, true}), "624T-HSPC-3K");
}

TEST(result_code, reads_back_what_it_holds_at_each_fields_edges) {
    const struct {
        pupil_result written, read; // read as written unless the counts were beyond their most
    } cases[] = {
        {{1, false, 0, std::nullopt, 0}, {1, false, 0, std::nullopt, 0}},
        {{99, true, 1, 1059, 0}, {99, true, 1, 1059, 0}},
        {{7, true, 2, 0, 12}, {7, true, 2, 0, 12}},
        {{7, false, 5, 4000, 63}, {7, false, 5, 4000, 63}},
        {{50, true, 31, 1, 1}, {50, true, 31, 1, 1}},
        {{50, false, 32, 2, 64}, {50, false, 31, 2, 63}},
        {{12, true, 1000, 3999, 600}, {12, true, 31, 3999, 63}},
        // The solution open before the hit, with every count at its edges, and without a shot.
        {{99, true, 31, 4000, 63, true}, {99, true, 31, 4000, 63, true}},
        {{1, false, 0, std::nullopt, 0, true}, {1, false, 0, std::nullopt, 0, true}},
        {{7, true, 1, 1059, 0, true}, {7, true, 1, 1059, 0, true}},
    };
    for (const auto& c : cases) {
        const std::string code = encode_result(class_code, c.written);
        SCOPED_TRACE(code);
        ASSERT_EQ(code.size(), 12u);
        EXPECT_EQ(code[4], '-');
        EXPECT_EQ(code[9], '-');
        for (const char ch : bare(code))
            EXPECT_NE(result_code_alphabet.find(ch), std::string_view::npos);
        const decoded_result got = decode_result(class_code, code);
        EXPECT_EQ(got.reading, code_reading::read);
        EXPECT_EQ(got.result, c.read);
    }
}

TEST(result_code, reads_as_a_pupil_may_write_it) {
    // A code with each kind of character the ways of writing it touch.
    const pupil_result r{7, true, 2, 1059, 3};
    std::string code;
    int class_for = class_code;
    // A code that holds a 0, a 1 and letters with Cyrillic twins, so that each reading is tried.
    for (; class_for < class_code + 5000; ++class_for) {
        code = encode_result(class_for, r);
        if (code.find('0') != std::string::npos && code.find('1') != std::string::npos &&
            code.find_first_of("ABEKMHPCTX") != std::string::npos)
            break;
    }
    // Reaching the limit means that no class gave a suitable code, and the variants below would
    // then leave some substitutions untried.
    ASSERT_LT(class_for, class_code + 5000);
    SCOPED_TRACE(code);
    std::string lower, cyrillic, lookalikes, spaced;
    for (const char c : code) {
        lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        // Both lists hold 11 entries in the same order, so the index of a Latin character picks
        // its twin; "0" at index 10 becomes the Cyrillic "О". The twins are strings because each
        // takes more than one byte in UTF-8.
        const std::string_view latin = "ABEKMHPCTX0";
        const char* const twins[] = {"А", "В", "Е", "К", "М", "Н", "Р", "С", "Т", "Х", "О"};
        const auto twin = latin.find(c);
        cyrillic += twin == std::string_view::npos ? std::string(1, c) : twins[twin];
        // A zero becomes the letter O and a one a small l; both must be read back as digits.
        lookalikes += c == '0' ? 'O' : c == '1' ? 'l' : c;
        spaced += c == '-' ? ' ' : c;
    }
    for (const std::string& written :
         {lower, cyrillic, lookalikes, spaced, bare(code), "  " + code + " "}) {
        const decoded_result got = decode_result(class_for, written);
        EXPECT_EQ(got.reading, code_reading::read) << written;
        EXPECT_EQ(got.result, r) << written;
    }
}

TEST(result_code, catches_any_one_wrong_character_and_any_neighbours_swapped) {
    for (const pupil_result& r :
         {pupil_result{7, true, 2, 1059, 3}, pupil_result{99, false, 31, 4000, 63, true},
          pupil_result{1, false, 0, std::nullopt, 0}}) {
        const std::string code = bare(encode_result(class_code, r));
        SCOPED_TRACE(code);
        for (std::size_t at = 0; at < code.size(); ++at) {
            for (const char other : result_code_alphabet) {
                if (other == code[at]) continue;
                std::string wrong = code;
                wrong[at] = other;
                EXPECT_EQ(decode_result(class_code, wrong).reading, code_reading::typo) << wrong;
            }
            // A character outside the alphabet, and one left out.
            std::string outside = code, short_one = code;
            outside[at] = 'U';
            short_one.erase(at, 1);
            EXPECT_EQ(decode_result(class_code, outside).reading, code_reading::typo);
            EXPECT_EQ(decode_result(class_code, short_one).reading, code_reading::typo);
        }
        for (std::size_t at = 0; at + 1 < code.size(); ++at) {
            if (code[at] == code[at + 1]) continue;
            std::string swapped = code;
            std::swap(swapped[at], swapped[at + 1]);
            EXPECT_EQ(decode_result(class_code, swapped).reading, code_reading::typo) << swapped;
        }
    }
}

TEST(result_code, from_another_class_is_known_as_such) {
    const pupil_result r{7, true, 2, 1059, 3};
    const std::string code = encode_result(class_code, r);
    // Steps of 997 from 1000 try 1003 classes, and 4821 is not among them. About 4 should pass an
    // 8-bit check by chance; the bound below allows 1003 / 64 = 15, so at least 988 must be
    // refused.
    int refused = 0, tried = 0;
    for (int other = 1000; other < 999999; other += 997, ++tried)
        if (other != class_code)
            refused += decode_result(other, code).reading != code_reading::read;
    // The class is checked by 8 bits: about one class in 256 shares the check.
    EXPECT_GE(refused, tried - tried / 64);
    // The loop accepts either kind of refusal; here the reading must name the class as the cause,
    // even for the class next in number.
    EXPECT_EQ(decode_result(4822, code).reading, code_reading::other_class);
    // The same results in two classes give two unlike codes.
    EXPECT_NE(encode_result(4822, r), code);
}
