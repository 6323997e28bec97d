#include "platform/cp866.h"
#include "platform/printable.h"

#include <gtest/gtest.h>

TEST(printable, escapes_what_a_terminal_would_act_on_and_cuts_long_text) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"Jump", "Jump"},
        {"Жук", "Жук"},
        {"a\nb", "a\\nb"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"tab\there\r", "tab\\there\\r"},
        {"\xc2\x9b"
         "2J",
         "\\u009b2J"}, // the one-byte control sequence introducer
        {"abc\xe2\x80\xae"
         "fed",
         "abc\\u202efed"}, // text turned right to left
        // invisible format characters: direction marks, zero-width space, byte order mark, tags
        {"a\xd8\x9c"
         "b",
         "a\\u061cb"},
        {"a\xe2\x80\x8b"
         "b\xe2\x80\x8f",
         "a\\u200bb\\u200f"},
        {"\xe2\x81\xa6x\xe2\x81\xa9", "\\u2066x\\u2069"},
        {"\xef\xbb\xbfSpace", "\\ufeffSpace"},
        {"\xc2\xad", "\\u00ad"},
        {"\xf3\xa0\x80\x81", "\\U000e0001"},
        {"", "\"\""},
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xc0\xaf", "\\xc0\\xaf"},
        {std::string(100000, 'x'), std::string(40, 'x') + "…"},
        {std::string(39, 'x') + "\n", std::string(39, 'x') + "…"}, // an escape is not split
        {std::string(40, 'x'), std::string(40, 'x')},
    };
    for (const auto& c : cases) EXPECT_EQ(printable(c.text), c.shown) << c.shown;
}

TEST(next_utf8, refuses_overlong_forms_surrogates_and_too_large_characters) {
    const struct {
        std::string bytes;
        char32_t character;
    } cases[] = {
        {"/", U'/'},
        {"Ж", U'Ж'},
        {"\xe2\x86\x91", U'↑'},
        {"\xf0\x9f\x98\x80", U'\U0001F600'},
        {"\xc0\xaf", U'\uFFFD'},         // "/" in two bytes
        {"\xe0\x80\xaf", U'\uFFFD'},     // "/" in three
        {"\xf0\x80\x80\xaf", U'\uFFFD'}, // "/" in four
        {"\xc1\xbf", U'\uFFFD'},         // U+007F in two
        {"\xe0\x9f\xbf", U'\uFFFD'},     // U+07FF in three
        {"\xed\xa0\x80", U'\uFFFD'},     // a high surrogate
        {"\xed\xbf\xbf", U'\uFFFD'},     // a low surrogate
        {"\xf4\x90\x80\x80", U'\uFFFD'}, // beyond U+10FFFF
        {"\xd0", U'\uFFFD'},             // cut short
    };
    for (const auto& c : cases) {
        std::size_t pos = 0;
        EXPECT_EQ(next_utf8(c.bytes, pos), c.character) << printable(c.bytes);
    }
}
