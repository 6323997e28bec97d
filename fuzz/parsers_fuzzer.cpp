// Feeds the key-script reader and the command line reader with the input, and checks what they
// promise: a script's keys come in time order within its length, a run the command line allows
// lasts at most a day of lesson time, and a refusal is one short line with nothing in it that a
// terminal would act on or that hides.
#include "platform/headless/key_script.h"
#include "platform/printable.h"
#include "program/options.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Escaping a printable message again changes nothing: it holds no control character, no
// invisible format character and no byte that is not UTF-8.
void check_message(const std::string& error) {
    if (error.empty() || error.size() > 400) __builtin_trap();
    if (printable(error, error.size()) != error) __builtin_trap();
}

void check_script(std::string_view text) {
    std::string error;
    const auto script = parse_key_script(text, error);
    if (!script) return check_message(error);
    double last = 0;
    for (const auto& key : script->keys) {
        if (key.time < last || key.time > script->length || key.key.empty()) __builtin_trap();
        last = key.time;
    }
}

// A file the command line names is never read, standard input neither: its text is its name,
// so that the readers of scripts, lists of ids and pasted codes still see what the input gives.
bool name_as_text(const char* option, const char* path, std::size_t longest, std::string& text,
                  std::string& error) {
    text = path;
    if (text.size() > longest) {
        error = std::string(option) + ": longer than " + std::to_string(longest >> 20) + " MiB";
        return false;
    }
    return true;
}

// The input split at NUL bytes is the command line.
void check_options(std::string_view text) {
    std::vector<std::string> words = {"ballistics"};
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\0', start);
        words.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    std::vector<const char*> argv;
    for (const auto& w : words) argv.push_back(w.c_str());
    std::string error;
    const auto o = parse_options(int(argv.size()), argv.data(), error, name_as_text);
    if (!o) return check_message(error);
    if (o->keys.length + o->settle > longest_run_seconds) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check_script(text);
    check_options(text);
    check_message("x" + printable(text));
    return 0;
}
