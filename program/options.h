#pragma once

#include "platform/headless/key_script.h"
#include "platform/text_file.h"
#include "teacher/variant_range.h"

#include <optional>
#include <string>
#include <vector>

struct options {
    bool help = false;
    bool version = false;
    bool fullscreen = false;
    bool integer_scale = false;
    bool projector = false;
    bool headless = false;
    key_script keys;
    double settle = 5;
    std::string screenshot;
    std::string picture;
    bool dump_text = false;
    int variant = 0; // the book's problem
    // The prompt for a variant's number before the title.
    bool ask_variant = false;
    // The teacher's outputs, which run no lesson.
    std::optional<variant_range> answer_key;
    // The key for each pupil of a list of ids, read from the file named.
    std::optional<std::vector<std::string>> pupil_ids;
    bool csv = false;
    std::optional<variant_range> cards;
    std::string cards_file;
    // A class's work: the class code, and the pupil's number (0: asked before the title), or
    // both asked for. With the key or the cards, their ranges are of pupils' numbers.
    int class_code = 0;
    int pupil = 0;
    bool ask_class = false;
    // The text in which to read the codes of the class `codes_class`.
    std::optional<std::string> codes_text;
    int codes_class = 0;
};

// The most lesson time a headless run may take, its script's waits and the settle time together:
// many waits of an hour would keep the runner going for hours of real time.
inline constexpr double longest_run_seconds = 24 * 3600;

// How the files the command line names are read; a fuzzer gives a reader that touches no file.
using file_reader = decltype(&read_text_file);

// Reads the command line; on a mistake returns nothing with a one-line reason in `error`.
std::optional<options> parse_options(int argc, const char* const* argv, std::string& error,
                                     file_reader read_file = read_text_file);

extern const char* const usage_text;
