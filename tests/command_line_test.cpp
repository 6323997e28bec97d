#include "platform/headless/key_script.h"
#include "platform/viewport.h"
#include "program/options.h"

#include <gtest/gtest.h>

#include <vector>

TEST(key_script, times_keys_by_the_waits_before_them) {
    std::string error;
    const auto script = parse_key_script(R"(Space wait:1.5 "a b" Enter wait:0.25)", error);
    ASSERT_TRUE(script) << error;
    const std::vector<std::pair<double, std::string>> expected = {
        {0, " "}, {1.5, "a"}, {1.5, " "}, {1.5, "b"}, {1.5, "\r"}};
    ASSERT_EQ(script->keys.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(script->keys[i].time, expected[i].first);
        EXPECT_EQ(script->keys[i].key, expected[i].second);
    }
    EXPECT_EQ(script->length, 1.75);
}

TEST(key_script, names_the_bad_token) {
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

TEST(key_script, keeps_the_error_one_short_line) {
    for (const std::string& script :
         {"Space " + std::string(100000, 'x'), "\"" + std::string(100000, '\n'),
          std::string(5000, '\x1b')}) {
        std::string error;
        EXPECT_FALSE(parse_key_script(script, error));
        EXPECT_LT(error.size(), 200u) << error;
        EXPECT_NE(error.find("…"), std::string::npos) << error;
        for (const unsigned char c : error) EXPECT_GE(c, 32) << error;
    }
}

TEST(key_script, names_the_line_of_a_bad_token_in_a_script_of_many_lines) {
    std::string error;
    EXPECT_FALSE(parse_key_script("Space wait:3\r\nDown Enter\r\nJump\r\n", error));
    EXPECT_EQ(error, "line 3: bad token Jump (not a key name, a quoted string or wait:SECONDS)");
}

TEST(key_script, reads_waits_up_to_an_hour) {
    std::string error;
    const auto script = parse_key_script("wait:3600 Space wait:3600", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->length, 7200);
}

TEST(options, are_checked) {
    const struct {
        std::vector<const char*> args;
        bool ok;
    } cases[] = {
        {{}, true},
        {{"--fullscreen"}, true},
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
        {{"--headless", "--settle", "3600"}, true},
        {{"--headless", "--settle", "3600.5"}, false},
        {{"--headless", "--settle", "1e300"}, false},
        {{"--headless", "--keys-file", "/no/such/script"}, false},
        {{"--headless", "--keys-file", "/dev/null"}, true},
        {{"--headless", "--keys", "Space", "--keys-file", "/dev/null"}, false},
        {{"--keys-file", "/dev/null"}, false},
    };
    for (const auto& c : cases) {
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

TEST(viewport, fills_4_3_with_whole_multiples_of_350_lines) {
    const struct {
        int w, h;
        screen_rect expected;
    } cases[] = {
        {467, 350, {0, 0, 467, 350}},        // one to one in height
        {933, 700, {0, 0, 933, 700}},        // the window a 1080-line desktop gets
        {1920, 1080, {260, 15, 1400, 1050}}, // full screen: three times, bars at the sides
        {1000, 1000, {33, 150, 933, 700}},   // too narrow for three times 350 at 4:3
        {2560, 1440, {346, 20, 1867, 1400}},
        {400, 300, {0, 0, 400, 300}}, // smaller than one multiple: largest 4:3
        {640, 200, {186, 0, 267, 200}},
        {800, 340, {173, 0, 453, 340}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(picture_rect(c.w, c.h), c.expected) << c.w << " x " << c.h;
}

TEST(viewport, stage_is_the_next_whole_multiple) {
    EXPECT_EQ(stage_size({0, 0, 1400, 1050}), (screen_rect{0, 0, 1920, 1050}));
    EXPECT_EQ(stage_size({0, 0, 467, 350}), (screen_rect{0, 0, 640, 350}));
    EXPECT_EQ(stage_size({0, 0, 400, 300}), (screen_rect{0, 0, 640, 350}));
}
