#include "program/options.h"

#include "lessons/problem.h"
#include "platform/printable.h"
#include "platform/text_file.h"
#include "teacher/class_code.h"
#include "teacher/pupil_ids.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

// Reads a script file whole, or standard input for "-". A script longer than any lesson needs is
// refused rather than read until memory runs out.
bool read_script_file(const char* path, std::string& text, std::string& error) {
    if (!read_text_file("--keys-file", path, 1 << 20, text, error)) return false;
    // The invisible mark Windows' Notepad puts at the start of a UTF-8 file.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return true;
}

// The options read so far, and what the readers of later ones need to know of earlier ones.
struct reading {
    options o;
    bool keys_given = false;
    // The value after the value, for an option that takes two.
    const char* second_value = nullptr;
    // Whether the value, or the second one, came after "--", which lets a file name start with -.
    bool value_after_dashes = false;
    bool second_after_dashes = false;
    // The files to read once every option is checked.
    const char* keys_file = nullptr;
    const char* ids_file = nullptr;
    const char* codes_file = nullptr;
};

// Reads one option into `r`, given its value (null for an option that takes none); on a mistake
// returns false with the reason in `error`.
using option_reader = bool (*)(reading& r, const char* value, std::string& error);

// The keys come from one place, for a second would silently win over the first.
bool keys_once(reading& r, std::string& error) {
    if (r.keys_given) {
        error = "the keys come from one --keys or --keys-file";
        return false;
    }
    return r.keys_given = true;
}

// Reads a script given on the command line, or from a file (once every option is checked).
bool read_keys(reading& r, const char* script_text, const char* file, std::string& error) {
    std::string file_text;
    if (file && !read_script_file(file, file_text, error)) return false;
    auto script = parse_key_script(file ? file_text : script_text, error);
    if (!script) {
        std::string source = file ? " " : "";
        if (file) source += std::strcmp(file, "-") == 0 ? "standard input" : quoted(file);
        error = std::string(file ? "--keys-file" : "--keys") + source + ": " + error;
        return false;
    }
    r.o.keys = std::move(*script);
    return true;
}

// A word that starts with - is an option the user forgot a file name before, as in
// "--cards 1-30 --csv", unless it comes after "--"; "-" alone is standard input's name.
bool read_file_name(std::string& name, const char* option, const char* value, bool after_dashes,
                    std::string& error) {
    if (*value == '\0') {
        error = std::string(option) + " needs a file name";
        return false;
    }
    if (value[0] == '-' && value[1] != '\0' && !after_dashes) {
        error = std::string(option) + " needs a file name, not the option " + quoted(value) +
                " (a file whose name starts with - goes after --)";
        return false;
    }
    name = value;
    return true;
}

// The teacher's outputs run no lesson, and so take no lesson's options; a class code goes with
// either.
enum class needs { anything, headless, window, no_lesson, lesson_or_key };

bool read_class_code(int& code, const char* option, const char* value, std::string& error) {
    const auto read = parse_class_code(value);
    if (!read) {
        error = std::string(option) +
                " takes a class code, a number from 1000 to 999999: " + quoted(value);
        return false;
    }
    code = *read;
    return true;
}

bool read_range(std::optional<variant_range>& range, const char* option, const char* value,
                std::string& error, int lowest = 1) {
    range = parse_variant_range(value, error, lowest);
    if (!range) error = std::string(option) + " " + quoted(value) + ": " + error;
    return range.has_value();
}

struct option_rule {
    std::string_view name;
    // A short spelling of the same option, if it has one.
    std::string_view short_name;
    bool takes_value;
    needs mode;
    option_reader read;
    // A second value after the first, as a file name.
    bool takes_second_value = false;
};

// Every option, each of which may be given once.
const option_rule rules[] = {
    {"--help", "-h", false, needs::anything,
     [](reading& r, const char*, std::string&) { return r.o.help = true; }},
    {"--version", "", false, needs::anything,
     [](reading& r, const char*, std::string&) { return r.o.version = true; }},
    {"--fullscreen", "", false, needs::window,
     [](reading& r, const char*, std::string&) { return r.o.fullscreen = true; }},
    {"--integer-scale", "", false, needs::window,
     [](reading& r, const char*, std::string&) { return r.o.integer_scale = true; }},
    {"--projector", "", false, needs::anything,
     [](reading& r, const char*, std::string&) { return r.o.projector = true; }},
    {"--headless", "", false, needs::anything,
     [](reading& r, const char*, std::string&) { return r.o.headless = true; }},
    {"--keys", "", true, needs::headless,
     [](reading& r, const char* value, std::string& error) {
         return keys_once(r, error) && read_keys(r, value, nullptr, error);
     }},
    {"--keys-file", "", true, needs::headless,
     [](reading& r, const char* value, std::string& error) {
         std::string name;
         if (!keys_once(r, error) ||
             !read_file_name(name, "--keys-file", value, r.value_after_dashes, error))
             return false;
         r.keys_file = value;
         return true;
     }},
    {"--settle", "", true, needs::headless,
     [](reading& r, const char* value, std::string& error) {
         const auto seconds = parse_seconds(value);
         if (!seconds || *seconds > 3600) {
             error = "--settle takes a number of seconds from 0 to 3600: " + quoted(value);
             return false;
         }
         r.o.settle = *seconds;
         return true;
     }},
    {"--screenshot", "", true, needs::headless,
     [](reading& r, const char* value, std::string& error) {
         return read_file_name(r.o.screenshot, "--screenshot", value, r.value_after_dashes, error);
     }},
    {"--picture", "", true, needs::headless,
     [](reading& r, const char* value, std::string& error) {
         return read_file_name(r.o.picture, "--picture", value, r.value_after_dashes, error);
     }},
    {"--variant", "", true, needs::anything,
     [](reading& r, const char* value, std::string& error) {
         r.o.variant = parse_variant_number(value).value_or(0);
         if (!r.o.variant) {
             error = "--variant takes a whole number from 1 to " + std::to_string(last_variant) +
                     ": " + quoted(value);
             return false;
         }
         return true;
     }},
    {"--dump-text", "", false, needs::headless,
     [](reading& r, const char*, std::string&) { return r.o.dump_text = true; }},
    {"--ask-variant", "", false, needs::anything,
     [](reading& r, const char*, std::string&) { return r.o.ask_variant = true; }},
    {"--answer-key", "", true, needs::no_lesson,
     [](reading& r, const char* value, std::string& error) {
         // The key has a row for the book's problem too, as variant 0.
         return read_range(r.o.answer_key, "--answer-key", value, error, 0);
     }},
    {"--answer-key-for", "", true, needs::no_lesson,
     [](reading& r, const char* value, std::string& error) {
         std::string name;
         if (!read_file_name(name, "--answer-key-for", value, r.value_after_dashes, error))
             return false;
         r.ids_file = value;
         // Read once every option is checked; meanwhile an empty list stands for it.
         r.o.pupil_ids.emplace();
         return true;
     }},
    {"--csv", "", false, needs::no_lesson,
     [](reading& r, const char*, std::string&) { return r.o.csv = true; }},
    {"--cards", "", true, needs::no_lesson,
     [](reading& r, const char* value, std::string& error) {
         return read_range(r.o.cards, "--cards", value, error) &&
                read_file_name(r.o.cards_file, "--cards", r.second_value, r.second_after_dashes,
                               error);
     },
     true},
    {"--class", "", true, needs::lesson_or_key,
     [](reading& r, const char* value, std::string& error) {
         return read_class_code(r.o.class_code, "--class", value, error);
     }},
    {"--pupil", "", true, needs::anything,
     [](reading& r, const char* value, std::string& error) {
         const auto pupil = parse_pupil_number(value);
         if (!pupil) {
             error = "--pupil takes a number in the class list from 1 to 99: " + quoted(value);
             return false;
         }
         r.o.pupil = *pupil;
         return true;
     }},
    {"--ask-class", "", false, needs::anything,
     [](reading& r, const char*, std::string&) { return r.o.ask_class = true; }},
    {"--read-codes", "", true, needs::no_lesson,
     [](reading& r, const char* value, std::string& error) {
         std::string name;
         if (!read_class_code(r.o.codes_class, "--read-codes", value, error) ||
             !read_file_name(name, "--read-codes", r.second_value, r.second_after_dashes, error))
             return false;
         r.codes_file = r.second_value;
         // Read once every option is checked; meanwhile an empty text stands for it.
         r.o.codes_text.emplace();
         return true;
     },
     true},
};

// "--a, --b and --c": the options that need the mode.
std::string names_needing(needs mode) {
    std::vector<std::string_view> names;
    for (const option_rule& rule : rules)
        if (rule.mode == mode) names.push_back(rule.name);
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    return out;
}

} // namespace

const char* const usage_text =
    "usage: ballistics [--variant N | --ask-variant | --class CODE [--pupil N] | --ask-class]\n"
    "                  [--fullscreen] [--integer-scale] [--projector]\n"
    "       ballistics --headless [--variant N | --ask-variant | --class CODE [--pupil N]]\n"
    "                  [--keys 'SCRIPT' | --keys-file FILE] [--settle SECONDS]\n"
    "                  [--screenshot FILE.png] [--picture FILE.png] [--projector] [--dump-text]\n"
    "       ballistics [--class CODE] --answer-key FIRST-LAST [--csv]\n"
    "       ballistics --answer-key-for IDS.txt [--csv]\n"
    "       ballistics [--class CODE] --cards FIRST-LAST FILE.html\n"
    "       ballistics --read-codes CODE FILE [--csv]\n"
    "\n"
    "A lesson on one ballistics problem: a cannon on a hill fires at a moving locomotive.\n"
    "\n"
    "  --variant N        the problem with the numbers of variant N, 1 to 99\n"
    "  --ask-variant      ask for the number of a variant before the title\n"
    "  --class CODE       a class's lesson: the pupil's number in the class list (asked before\n"
    "                     the title) gives the variant; with --answer-key and --cards their\n"
    "                     range is of pupils' numbers\n"
    "  --pupil N          the pupil's number in the class list, 1 to 99\n"
    "  --ask-class        ask for the class code and then the pupil's number\n"
    "  --fullscreen       start in full screen (F11 or Alt+Enter toggles it)\n"
    "  --integer-scale    show the picture as tall as a whole multiple of 350 lines\n"
    "  --projector        light background and dark text for a bright room (F9 toggles it)\n"
    "  --headless         run without a window, on a virtual clock\n"
    "  --keys SCRIPT      keys to press: names (Up, Enter, Space, F1, ...), \"typed text\",\n"
    "                     and wait:SECONDS between them\n"
    "  --keys-file FILE   read the keys from a file, or from standard input for -\n"
    "  --settle SECONDS   how long to run on after the last key (default 5, at most 3600)\n"
    "  --screenshot FILE  write the last screen as a 640 x 350 PNG\n"
    "  --picture FILE     write the last screen at 4:3, 1280 x 960, as F12 saves it\n"
    "  --dump-text        print the text on the last screen\n"
    "  --answer-key 1-30  print the variants' data, answers and the speeds that hit (0 is the\n"
    "                     book's problem)\n"
    "  --answer-key-for IDS.txt\n"
    "                     print each pupil's variant and its key for a list of ids, one a line\n"
    "  --read-codes CODE FILE\n"
    "                     read the pupils' codes for the class in pasted text (- for standard\n"
    "                     input) and print a row for each\n"
    "  --csv              print the answer key or the codes' rows as CSV\n"
    "  --cards 1-30 FILE  write a printable page of the variants' cards and their key\n"
    "  --help, -h         print this and exit\n"
    "  --version          print the version and exit\n"
    "\n"
    "Numbers are written in digits alone, seconds with a decimal point if need be; leading\n"
    "zeros are allowed (05 is 5). A file name that starts with - goes after --, as in\n"
    "--cards 1-30 -- -cards.html.\n";

std::optional<options> parse_options(int argc, const char* const* argv, std::string& error) {
    reading r;
    bool given[std::size(rules)] = {};
    // Whether any option that needs a headless run, or a window, was given.
    bool given_for[int(needs::lesson_or_key) + 1] = {};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const option_rule* rule = nullptr;
        for (const option_rule& candidate : rules)
            if (arg == candidate.name ||
                (!candidate.short_name.empty() && arg == candidate.short_name))
                rule = &candidate;
        if (!rule) {
            error = "unknown option " + printable(arg) + " (see --help)";
            return std::nullopt;
        }
        // A second value would silently win over the first, and a second flag hints at a slip.
        bool& seen = given[rule - rules];
        if (seen) {
            error = printable(arg) + " is given more than once";
            return std::nullopt;
        }
        seen = true;
        given_for[int(rule->mode)] = true;
        // The next word, or the one after "--", which is taken as it is.
        auto next_value = [&](const char*& value, bool& after_dashes) {
            after_dashes = i + 2 < argc && std::strcmp(argv[i + 1], "--") == 0;
            if (after_dashes) ++i;
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        const char* value = nullptr;
        if (rule->takes_value && !next_value(value, r.value_after_dashes)) return std::nullopt;
        if (rule->takes_second_value && !next_value(r.second_value, r.second_after_dashes))
            return std::nullopt;
        if (!rule->read(r, value, error)) return std::nullopt;
    }
    options& o = r.o;
    if (bool(o.answer_key) + bool(o.pupil_ids) + bool(o.cards) + bool(o.codes_text) > 1) {
        error = "--answer-key, --answer-key-for, --cards and --read-codes are separate runs of the "
                "program";
        return std::nullopt;
    }
    const bool lesson = given_for[int(needs::anything)] || given_for[int(needs::headless)] ||
                        given_for[int(needs::window)];
    const bool teacher = o.answer_key || o.pupil_ids || o.cards || o.codes_text;
    if (teacher && (lesson || (o.class_code && (o.pupil_ids || o.codes_text)))) {
        const bool key = o.answer_key || o.pupil_ids || o.codes_text;
        const bool by_class = o.answer_key || o.cards;
        error = std::string(o.answer_key  ? "--answer-key"
                            : o.pupil_ids ? "--answer-key-for"
                            : o.cards     ? "--cards"
                                          : "--read-codes") +
                " runs no lesson and takes no other options" +
                (key && by_class ? " but --class and --csv"
                 : key           ? " but --csv"
                                 : " but --class");
        return std::nullopt;
    }
    if (o.csv && !o.answer_key && !o.pupil_ids && !o.codes_text) {
        error = "--csv goes with --answer-key, --answer-key-for or --read-codes";
        return std::nullopt;
    }
    if ((o.class_code || o.ask_class) && (o.variant || o.ask_variant)) {
        error = "the class gives each pupil's variant: no --variant or --ask-variant with it";
        return std::nullopt;
    }
    if (o.class_code && o.answer_key && o.answer_key->first == 0) {
        error = "--answer-key with --class is of pupils, numbered 1 to " +
                std::to_string(last_variant) + " in the class list";
        return std::nullopt;
    }
    if (o.ask_class && o.class_code) {
        error = "--class and --ask-class: the class is given or asked for, not both";
        return std::nullopt;
    }
    if (o.pupil && !o.class_code) {
        error = "--pupil goes with --class";
        return std::nullopt;
    }
    if (o.ask_variant && o.variant) {
        error = "--variant and --ask-variant: the variant is given or asked for, not both";
        return std::nullopt;
    }
    if (!o.headless && given_for[int(needs::headless)]) {
        error = names_needing(needs::headless) + " go with --headless";
        return std::nullopt;
    }
    if (o.headless && given_for[int(needs::window)]) {
        error = names_needing(needs::window) + " need a window, not --headless";
        return std::nullopt;
    }
    // Only now, with every option checked, is any input read.
    if (r.keys_file && !read_keys(r, nullptr, r.keys_file, error)) return std::nullopt;
    if (r.ids_file && !(o.pupil_ids = read_pupil_ids(r.ids_file, error))) return std::nullopt;
    // A chat's export of a whole term fits many times over.
    if (r.codes_file && std::strcmp(r.codes_file, "-") == 0 && standard_input_is_terminal())
        std::fputs("ballistics: paste the text with the codes, then press Ctrl+D at the start of a "
                   "line\n",
                   stderr);
    if (r.codes_file &&
        !read_text_file("--read-codes", r.codes_file, 16 << 20, *o.codes_text, error))
        return std::nullopt;
    if (o.keys.length + o.settle > longest_run_seconds) {
        error = "the script's waits and --settle add up to more than 24 hours";
        return std::nullopt;
    }
    return std::move(o);
}
