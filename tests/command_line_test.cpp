/*
 * Checks what is settled before a lesson starts: key scripts, command-line options and the
 * rectangle the picture takes in a window. A key script turns into timed keys and a total length,
 * and the option parser runs the same script parser on --keys and --keys-file, so a bad script
 * also refuses the command line. Failures come back as an empty result with a message in the error
 * string, and much of the checking is about that message being one short, printable line. The
 * picture sizes are plain arithmetic on width and height.
 */
#include "platform/headless/key_script.h"
#include "platform/printable.h"
#include "platform/viewport.h"
#include "program/options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

TEST(key_script, times_keys_by_the_waits_before_them) {
    std::string error;
    const auto script = parse_key_script(R"(Space wait:1.5 "a b" Enter wait:0.25)", error);
    ASSERT_TRUE(script) << error;
    const std::vector<std::pair<double, std::string>> expected = {
        {0, " "}, {1.5, "a"}, {1.5, " "}, {1.5, "b"}, {1.5, "\r"}};
    // Checked first because the loop below indexes the keys by the expected count.
    ASSERT_EQ(script->keys.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(script->keys[i].time, expected[i].first);
        EXPECT_EQ(script->keys[i].key, expected[i].second);
    }
    EXPECT_EQ(script->length, 1.75);
}

TEST(key_script, names_the_bad_token) {
    // The second string is what the message must contain, with control characters and bytes that
    // are not valid UTF-8 written as escapes. A real line feed inside quotes therefore shows as a
    // backslash and an n, which keeps the message on one line.
    const struct {
        const char* script;
        const char* token;
    } cases[] = {
        {"Space Jump Enter", "Jump"},
        {"wait:", "wait:"},
        {"wait:-1", "wait:-1"},
        {"wait:1s", "wait:1s"},
        {"\"open", "\"open"},
        {"F11", "F11"},
        {"F0", "F0"},
        {"\"a\"b", "\"a\"b"},
        {"\"ok\" \"tab\there\"", "\"tab\\there\""},
        {"wait:3600.5", "wait:3600.5"},
        {"wait:1e300", "wait:1e300"},
        {"\"\xc0\xaf\"", "\"\\xc0\\xaf\""},
        {"\"\xed\xa0\x80\"", "\"\\xed\\xa0\\x80\""},
        {"Space \"a\nb\"", "\"a\\nb\""},
        {"Jump\x1b[2J", "Jump\\x1b[2J"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse_key_script(c.script, error)) << c.script;
        EXPECT_NE(error.find(c.token), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// Escaping makes a token longer, up to four characters for one byte, so the limit has to hold for
// the escaped text. The ellipsis shows that the token was cut.
TEST(key_script, keeps_the_error_one_short_line) {
    for (const std::string& script :
         {"Space " + std::string(100000, 'x'), "\"" + std::string(100000, '\n'),
          std::string(5000, '\x1b')}) {
        std::string error;
        EXPECT_FALSE(parse_key_script(script, error));
        EXPECT_LT(error.size(), 200u) << error;
        EXPECT_NE(error.find("…"), std::string::npos) << error;
        // Read as unsigned, the bytes of the ellipsis are above 127 and pass. As signed characters
        // they could be negative and fail the test.
        for (const unsigned char c : error) EXPECT_GE(c, 32) << error;
    }
}

TEST(key_script, names_the_line_of_a_bad_token_in_a_script_of_many_lines) {
    std::string error;
    EXPECT_FALSE(parse_key_script("Space wait:3\r\nDown Enter\r\nJump\r\n", error));
    EXPECT_EQ(error, "line 3: bad token Jump (not a key name, a quoted string or wait:SECONDS)");
}

TEST(key_script, names_the_line_whichever_way_lines_end) {
    for (const char* end : {"\n", "\r\n", "\r"}) {
        const std::string script = std::string("Space") + end + "wait:3" + end + "Jump" + end;
        std::string error;
        EXPECT_FALSE(parse_key_script(script, error));
        // rfind from position 0 can match only at the start, so the message has to begin with the
        // line number.
        EXPECT_EQ(error.rfind("line 3: bad token Jump", 0), 0u) << printable(end) << ": " << error;
    }
}

// The hour limits a single wait, not their sum, and 3600 itself is still allowed.
TEST(key_script, reads_waits_up_to_an_hour) {
    std::string error;
    const auto script = parse_key_script("wait:3600 Space wait:3600", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->length, 7200);
}

TEST(options, are_checked) {
    // The rows with ok set to false cover unknown options, missing or malformed values, and
    // combinations: --keys, --keys-file and --picture are refused without --headless, while
    // --fullscreen and --integer-scale are refused with it. --projector goes with both.
    const struct {
        std::vector<const char*> args;
        bool ok;
    } cases[] = {
        {{}, true},
        {{"--fullscreen"}, true},
        {{"--fullscreen", "--integer-scale", "--projector"}, true},
        {{"--headless", "--projector", "--picture", "a.png"}, true},
        {{"--headless", "--keys", "Space", "--settle", "0.5", "--screenshot", "a.png",
          "--dump-text"},
         true},
        {{"--headless"}, true},
        {{"--frobnicate"}, false},
        {{"--headless", "--keys"}, false},
        {{"--headless", "--keys", "Jump"}, false},
        {{"--headless", "--settle", "-1"}, false},
        {{"--headless", "--settle", "soon"}, false},
        {{"--keys", "Space"}, false},
        {{"--headless", "--fullscreen"}, false},
        {{"--headless", "--integer-scale"}, false},
        {{"--picture", "a.png"}, false},
        {{"--headless", "--picture"}, false},
        {{"--headless", "--picture", ""}, false},
        {{"--headless", "--settle", "3600"}, true},
        {{"--headless", "--settle", "3600.5"}, false},
        {{"--headless", "--settle", "1e300"}, false},
        // Numbers are digits, with a point for seconds, and may start with zeros.
        {{"--headless", "--settle", "0005"}, true},
        {{"--headless", "--settle", "0.25"}, true},
        {{"--headless", "--settle", "0x10"}, false},
        {{"--headless", "--settle", "+1"}, false},
        {{"--headless", "--settle", "1."}, false},
        {{"--headless", "--settle", "inf"}, false},
        {{"--headless", "--keys", "wait:0x10"}, false},
        {{"--headless", "--keys", "wait:007.50"}, true},
        // A file name that looks like an option is one the user forgot, unless after --.
        {{"--headless", "--picture", "--dump-text"}, false},
        {{"--headless", "--picture", "--", "--dump-text"}, true},
        {{"--headless", "--screenshot", "-"}, true},
        {{"--headless", "--keys-file", "--settle", "1"}, false},
        {{"--headless", "--keys-file", "/no/such/script"}, false},
        {{"--headless", "--keys-file", "/dev/null"}, true},
        {{"--headless", "--keys", "Space", "--keys-file", "/dev/null"}, false},
        {{"--keys-file", "/dev/null"}, false},
    };
    for (const auto& c : cases) {
        // parse_options gets the whole argument vector, so a program name has to stand in front of
        // the options.
        std::vector<const char*> argv = {"ballistics"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string error;
        const auto o = parse_options(int(argv.size()), argv.data(), error);
        EXPECT_EQ(o.has_value(), c.ok) << (c.args.empty() ? "" : c.args[0]) << ": " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
        }
    }
}

namespace {

// Takes the arguments by value, so the program name is added to a copy and the caller's table
// stays as it is.
std::optional<options> parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "ballistics");
    return parse_options(int(args.size()), args.data(), error);
}

// A script file of its own, removed afterwards.
struct script_file {
    // mkstemp overwrites the six X's in place, so this string holds the real file name once the
    // constructor has run.
    std::string path = "/tmp/ballistics-script-XXXXXX";
    explicit script_file(const std::string& text) {
        const int fd = mkstemp(path.data());
        // If mkstemp fails it gives -1, on which write returns -1 as well, so this check catches
        // both failures. It is an EXPECT because the fatal ASSERT macros cannot be used in a
        // constructor.
        EXPECT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
        close(fd);
    }
    ~script_file() { std::remove(path.c_str()); }
};

} // namespace

// Repeating the same value is refused just like a different one, and so is repeating a plain
// switch. Two spellings of one option count as a repeat, and the message names the second: -h
// after --help.
TEST(options, refuse_any_option_given_twice_in_one_way) {
    const struct {
        std::vector<const char*> args;
        const char* repeated;
    } cases[] = {
        {{"--headless", "--screenshot", "a.png", "--screenshot", "b.png"}, "--screenshot"},
        {{"--headless", "--picture", "a.png", "--picture", "b.png"}, "--picture"},
        {{"--headless", "--settle", "1", "--settle", "2"}, "--settle"},
        {{"--headless", "--keys", "Space", "--keys", "Enter"}, "--keys"},
        {{"--headless", "--keys-file", "/dev/null", "--keys-file", "/dev/null"}, "--keys-file"},
        {{"--headless", "--dump-text", "--dump-text"}, "--dump-text"},
        {{"--projector", "--headless", "--projector"}, "--projector"},
        {{"--fullscreen", "--fullscreen"}, "--fullscreen"},
        {{"--help", "-h"}, "-h"},
        {{"--version", "--version"}, "--version"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, error)) << c.repeated;
        EXPECT_EQ(error, std::string(c.repeated) + " is given more than once");
    }
}

// The quotes make an empty value and stray spaces visible, as in "5 ", where the space is the
// reason for the refusal.
TEST(options, show_each_value_quoted_as_given) {
    const struct {
        std::vector<const char*> args;
        const char* error;
    } cases[] = {
        {{""}, "unknown option \"\" (see --help)"},
        {{"--headless", "--settle", ""}, "--settle takes a number of seconds from 0 to 3600: \"\""},
        {{"--headless", "--settle", " 5"},
         "--settle takes a number of seconds from 0 to 3600: \" 5\""},
        {{"--variant", "5 "}, "--variant takes a whole number from 1 to 99: \"5 \""},
        {{"--variant", "5\x1b[2J"}, "--variant takes a whole number from 1 to 99: \"5\\x1b[2J\""},
        {{"--headless", "--keys-file", ""}, "--keys-file needs a file name"},
        {{"--headless", "--keys-file", "/no/such/script "},
         "--keys-file \"/no/such/script \": No such file or directory"},
        {{"--headless", "--screenshot", "--dump-text"},
         "--screenshot needs a file name, not the option \"--dump-text\" (a file whose name "
         "starts with - goes after --)"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(options, bound_the_script_and_the_settle_time_to_a_day) {
    std::string day;
    // 23 hours of waits leave exactly one hour for the cases below.
    for (int hour = 0; hour < 23; ++hour) day += "wait:3600 ";
    std::string error;
    // This script alone lasts 24 hours and half a second. The joined string is a temporary, but it
    // lives until the end of the whole expression, so the pointer stays valid during parse.
    EXPECT_FALSE(
        parse({"--headless", "--keys", (day + "wait:3600 Space wait:0.5").c_str()}, error));
    EXPECT_EQ(error, "the script's waits and --settle add up to more than 24 hours");
    // 23 hours and a settle time of 3600 seconds make exactly 24 hours, which is allowed. One
    // second more is refused below, there with --settle given before the script, so the order of
    // the two does not matter.
    EXPECT_TRUE(parse({"--headless", "--keys", day.c_str(), "--settle", "3600"}, error)) << error;
    EXPECT_FALSE(
        parse({"--headless", "--settle", "3600", "--keys", (day + "wait:1").c_str()}, error));
    EXPECT_EQ(error, "the script's waits and --settle add up to more than 24 hours");
}

TEST(options, read_a_script_file_past_a_leading_byte_order_mark) {
    // The S may follow the last hex escape directly because it is not a hex digit. The E of Enter
    // is one, which is why the second script's literal is split in two.
    const script_file marked("\xEF\xBB\xBFSpace wait:1\r\n");
    std::string error;
    const auto o = parse({"--headless", "--keys-file", marked.path.c_str()}, error);
    ASSERT_TRUE(o) << error;
    ASSERT_EQ(o->keys.keys.size(), 1u);
    EXPECT_EQ(o->keys.keys[0].key, " ");

    // Anywhere else the mark is no key, and the message shows it.
    const script_file inside("Space \xEF\xBB\xBF"
                             "Enter\n");
    EXPECT_FALSE(parse({"--headless", "--keys-file", inside.path.c_str()}, error));
    EXPECT_NE(error.find("line 1: bad token \\ufeffEnter"), std::string::npos) << error;
}

// For 1280 x 1024 the width decides: 1280 * 3 / 4 = 960 lines, with bars of (1024 - 960) / 2 = 32.
// In whole multiples two times 350 fit, giving 700 lines, a width of 700 * 4 / 3 rounded to 933,
// and margins of 173 and 162. An odd remainder is halved downwards: 640 - 267 = 373 gives 186.
TEST(viewport, fills_the_largest_4_3_rect_or_whole_multiples_of_350_lines) {
    const struct {
        int w, h;
        screen_rect largest, whole;
    } cases[] = {
        // 4:3 projectors and screens: filled, or 700 lines of them
        {1280, 1024, {0, 32, 1280, 960}, {173, 162, 933, 700}},
        {1024, 768, {0, 0, 1024, 768}, {45, 34, 933, 700}},
        {800, 600, {0, 0, 800, 600}, {166, 125, 467, 350}},
        // wide screens: bars at the sides
        {1920, 1080, {240, 0, 1440, 1080}, {260, 15, 1400, 1050}},
        {2560, 1440, {320, 0, 1920, 1440}, {346, 20, 1867, 1400}},
        {3840, 2160, {480, 0, 2880, 2160}, {520, 30, 2800, 2100}},
        {4000, 300, {1800, 0, 400, 300}, {1800, 0, 400, 300}},
        {4000, 700, {1533, 0, 933, 700}, {1533, 0, 933, 700}},
        // the window a 1024-line desktop gets, and whole multiples exactly
        {1280, 984, {0, 12, 1280, 960}, {173, 142, 933, 700}},
        {467, 350, {0, 0, 467, 350}, {0, 0, 467, 350}},
        {933, 700, {0, 0, 933, 700}, {0, 0, 933, 700}},
        // tall windows: bars above and below
        {1000, 1000, {0, 125, 1000, 750}, {33, 150, 933, 700}},
        {300, 4000, {0, 1887, 300, 225}, {0, 1887, 300, 225}},
        // smaller than one multiple: the largest 4:3 either way
        {400, 300, {0, 0, 400, 300}, {0, 0, 400, 300}},
        {640, 200, {186, 0, 267, 200}, {186, 0, 267, 200}},
        {800, 340, {173, 0, 453, 340}, {173, 0, 453, 340}},
        {3, 2, {0, 0, 3, 2}, {0, 0, 3, 2}},
        {1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}},
        {0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Below 350 lines no whole multiple fits, and both calls give the same rectangle. An empty
        // window gives an empty one.
        EXPECT_EQ(picture_rect(c.w, c.h, false), c.largest) << c.w << " x " << c.h;
        EXPECT_EQ(picture_rect(c.w, c.h, true), c.whole) << c.w << " x " << c.h << ", whole";
    }
}

// The saved picture starts at 0, 0, so the bars around the shown one are left out. With nothing
// shown it takes the smallest size, and a larger picture such as 3200 x 2400 is brought down to
// 2880 x 2160.
TEST(viewport, saves_pictures_from_1280_x_960_up_to_2880_x_2160) {
    const struct {
        screen_rect shown, saved;
    } cases[] = {
        {{}, {0, 0, 1280, 960}},
        {{240, 0, 1440, 1080}, {0, 0, 1440, 1080}},
        {{480, 0, 2880, 2160}, {0, 0, 2880, 2160}},
        {{0, 0, 3200, 2400}, {0, 0, 2880, 2160}},
        {picture_rect(20000, 20000, false), {0, 0, 2880, 2160}},
    };
    for (const auto& c : cases) EXPECT_EQ(picture_file_size(c.shown), c.saved) << c.shown.w;
}

// Leading zeros do not count towards the size of a number, so 0000099 is 99. A number too long for
// an int must be refused, not wrapped round into the range.
TEST(options, take_a_variant_from_1_to_99_and_refuse_anything_else) {
    const struct {
        const char* value;
        int variant; // 0 for refused
    } cases[] = {
        {"1", 1},        {"17", 17}, {"99", 99},  {"07", 7},  {"017", 17}, {"0017", 17},
        {"0000099", 99}, {"0", 0},   {"00", 0},   {"100", 0}, {"0100", 0}, {"99999999999", 0},
        {"-1", 0},       {"+5", 0},  {"1.5", 0},  {"1e1", 0}, {" 5", 0},   {"5 ", 0},
        {"5x", 0},       {"", 0},    {"0x11", 0},
    };
    for (const auto& c : cases) {
        // The option is checked alike with a window and without one.
        for (const bool headless : {false, true}) {
            std::vector<const char*> argv = {"ballistics", "--variant", c.value};
            if (headless) argv.push_back("--headless");
            std::string error;
            const auto o = parse_options(int(argv.size()), argv.data(), error);
            SCOPED_TRACE(std::string("\"") + c.value + "\"");
            ASSERT_EQ(o.has_value(), c.variant != 0) << error;
            if (o) {
                EXPECT_EQ(o->variant, c.variant);
            } else {
                EXPECT_NE(error.find("--variant"), std::string::npos) << error;
                EXPECT_EQ(error.find('\n'), std::string::npos) << error;
            }
        }
    }
    std::string error;
    const char* without_value[] = {"ballistics", "--variant"};
    EXPECT_FALSE(parse_options(2, without_value, error));
}
