#include "program/options.h"

#include "platform/printable.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// Reads a script file whole, or standard input for "-". A script longer than any lesson needs is
// refused rather than read until memory runs out.
bool read_script_file(const char* path, std::string& text, std::string& error) {
    constexpr std::size_t longest = 1 << 20;
    const bool from_stdin = std::strcmp(path, "-") == 0;
    std::FILE* file = from_stdin ? stdin : std::fopen(path, "rb");
    const std::string name = from_stdin ? "standard input" : printable(path);
    if (!file) {
        error = "--keys-file " + name + ": " + std::strerror(errno);
        return false;
    }
    char chunk[65536];
    std::size_t got;
    while (text.size() <= longest && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    const bool failed = std::ferror(file);
    const int failure = errno;
    if (!from_stdin) std::fclose(file);
    if (failed) {
        error = "--keys-file " + name + ": " + std::strerror(failure);
        return false;
    }
    if (text.size() > longest) {
        error = "--keys-file " + name + ": longer than 1 MiB";
        return false;
    }
    return true;
}

} // namespace

const char* const usage_text =
    "usage: ballistics [--fullscreen] [--integer-scale] [--projector]\n"
    "       ballistics --headless [--keys 'SCRIPT' | --keys-file FILE] [--settle SECONDS]\n"
    "                  [--screenshot FILE.png] [--picture FILE.png] [--projector] [--dump-text]\n"
    "\n"
    "A lesson on one ballistics problem: a cannon on a hill fires at a moving locomotive.\n"
    "\n"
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
    "  --help, -h         print this and exit\n"
    "  --version          print the version and exit\n";

std::optional<options> parse_options(int argc, const char* const* argv, std::string& error) {
    options o;
    bool keys_given = false, settle_given = false, dump_given = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 < argc) return argv[++i];
            error = std::string(arg) + " needs a value";
            return nullptr;
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--integer-scale") {
            o.integer_scale = true;
        } else if (arg == "--projector") {
            o.projector = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--keys" || arg == "--keys-file") {
            const char* text = value();
            if (!text) return std::nullopt;
            if (keys_given) {
                error = "the keys come from one --keys or --keys-file";
                return std::nullopt;
            }
            std::string file_text;
            if (arg == "--keys-file" && !read_script_file(text, file_text, error))
                return std::nullopt;
            auto script = parse_key_script(arg == "--keys" ? text : file_text, error);
            if (!script) {
                error = arg == "--keys" ? "--keys: " + error
                                        : "--keys-file " +
                                              (std::strcmp(text, "-") == 0 ? "standard input"
                                                                           : printable(text)) +
                                              ": " + error;
                return std::nullopt;
            }
            o.keys = std::move(*script);
            keys_given = true;
        } else if (arg == "--settle") {
            const char* text = value();
            if (!text) return std::nullopt;
            char* end = nullptr;
            o.settle = std::strtod(text, &end);
            if (*text == '\0' || *end != '\0' || !std::isfinite(o.settle) || o.settle < 0 ||
                o.settle > 3600) {
                error = "--settle takes a number of seconds from 0 to 3600: " + printable(text);
                return std::nullopt;
            }
            settle_given = true;
        } else if (arg == "--screenshot" || arg == "--picture") {
            const char* text = value();
            if (!text) return std::nullopt;
            if (*text == '\0') {
                error = std::string(arg) + " needs a file name";
                return std::nullopt;
            }
            (arg == "--screenshot" ? o.screenshot : o.picture) = text;
        } else if (arg == "--dump-text") {
            o.dump_text = dump_given = true;
        } else {
            error = "unknown option " + printable(arg) + " (see --help)";
            return std::nullopt;
        }
    }
    if (!o.headless &&
        (keys_given || settle_given || dump_given || !o.screenshot.empty() || !o.picture.empty())) {
        error = "--keys, --keys-file, --settle, --screenshot, --picture and --dump-text go with "
                "--headless";
        return std::nullopt;
    }
    if (o.headless && (o.fullscreen || o.integer_scale)) {
        error = "--fullscreen and --integer-scale need a window, not --headless";
        return std::nullopt;
    }
    return o;
}
