/*
 * Turns script text into key presses stamped with times on the script's own clock. The parser
 * walks the text once, token by token: key names and quoted strings add presses at the time
 * reached so far, and only waits move that time on. Times in the list therefore never decrease,
 * which the headless backend needs, since it looks only at the next key. The first bad token ends
 * the parse, and the keys read before it are dropped.
 */
#include "platform/headless/key_script.h"

#include "platform/cp866.h"
#include "platform/printable.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>

namespace {

// The cast matters: std::tolower is undefined for negative values, which a plain char holding a
// UTF-8 byte may have.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Blanks between tokens; a carriage return counts, so that a script file saved with CR LF reads
// the same.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

// The shape is checked before strtod, which alone would also take signs, exponents and "inf". A
// missing fraction counts as "0", so "5" passes, while "5." and ".5" fail on an empty part and
// "1.5.2" fails on its second point.
std::optional<double> parse_seconds(std::string_view text) {
    const auto point = text.find('.');
    const auto whole = text.substr(0, point);
    const auto fraction = point == std::string_view::npos ? "0" : text.substr(point + 1);
    auto digits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(whole) || !digits(fraction)) return std::nullopt;
    // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
    return std::strtod(std::string(text).c_str(), nullptr);
}

std::optional<key_press> named_key(std::string_view name) {
    static const struct {
        const char* name;
        key_press key;
    } names[] = {
        {"up", extended_key(72)},
        {"down", extended_key(80)},
        {"left", extended_key(75)},
        {"right", extended_key(77)},
        {"home", extended_key(71)},
        {"end", extended_key(79)},
        {"pgup", extended_key(73)},
        {"pgdn", extended_key(81)},
        {"ins", extended_key(82)},
        {"del", extended_key(83)},
        {"enter", "\r"},
        {"esc", "\x1b"},
        {"space", " "},
        {"backspace", "\b"},
        {"tab", "\t"},
    };
    const std::string wanted = lower(name);
    for (const auto& n : names)
        if (wanted == n.name) return n.key;
    // A lone "f" is too short to be a function key and falls through to no match.
    if (wanted.size() >= 2 && wanted[0] == 'f') {
        int number = 0;
        const auto [end, failed] =
            std::from_chars(wanted.data() + 1, wanted.data() + wanted.size(), number);
        // The whole rest must be a number from 1 to 10 without a leading zero, so "f1x", "f01" and
        // "f11" are refused. "F10" gives extended_key(68).
        if (failed == std::errc{} && end == wanted.data() + wanted.size() && number >= 1 &&
            number <= 10 && wanted[1] != '0')
            return extended_key(58 + number);
    }
    return std::nullopt;
}

// For example, `wait:1.5 up "ab"` gives Up, a and b, all at 1.5 seconds, and a length of 1.5.
std::optional<key_script> parse_key_script(std::string_view text, std::string& error) {
    key_script script;
    std::size_t pos = 0;
    auto bad = [&](std::string_view token, std::string_view why) {
        error.clear();
        // A script from a file may run over many lines; one given on the command line rarely does.
        // Lines end in LF, CR LF or a lone CR, as old Mac editors save them.
        if (text.find_first_of("\n\r") != std::string_view::npos) {
            // The offset comes from subtracting pointers, so `token` must be a view into `text`,
            // never into a copy.
            const std::size_t at = std::size_t(token.data() - text.data());
            std::size_t line = 1;
            for (std::size_t i = 0; i < at; ++i)
                if (text[i] == '\n' ||
                    (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
                    ++line;
            error = "line " + std::to_string(line) + ": ";
        }
        error += "bad token " + printable(token) + " (" + std::string(why) + ")";
        return std::nullopt;
    };
    auto end_of_token = [&](std::size_t from) {
        while (from < text.size() && !is_blank(text[from])) ++from;
        return from;
    };
    for (;;) {
        while (pos < text.size() && is_blank(text[pos])) ++pos;
        if (pos >= text.size()) return script;
        const std::size_t start = pos;
        if (text[pos] == '"') {
            // The next quote closes the string, as there is no escape; a string cannot contain a
            // double quote.
            const std::size_t close = text.find('"', pos + 1);
            if (close == std::string_view::npos) return bad(text.substr(start), "no closing quote");
            const std::string_view token = text.substr(start, close + 1 - start);
            const std::string_view inside = text.substr(start + 1, close - start - 1);
            std::vector<key_press> typed;
            for (std::size_t i = 0; i < inside.size();) {
                const std::size_t from = i;
                const char32_t u = next_utf8(inside, i);
                // The decoder returns U+FFFD for bad input and for a real U+FFFD alike; only the
                // bytes consumed tell them apart.
                if (u == U'\uFFFD' && inside.substr(from, i - from) != "\xEF\xBF\xBD")
                    return bad(token, "malformed UTF-8");
                const int c = cp866_from_unicode(u);
                // The -1 for a character outside the code page is below 32 too, so one test
                // refuses it along with control codes, line breaks and tabs inside the quotes.
                if (c < 32 || c == 127) return bad(token, "a character the keyboard cannot type");
                typed.push_back(key_press(1, char(c)));
            }
            for (auto& key : typed) script.keys.push_back({script.length, std::move(key)});
            pos = close + 1;
            if (pos < text.size() && !is_blank(text[pos]))
                return bad(text.substr(start, end_of_token(pos) - start),
                           "a blank must follow the string");
            continue;
        }
        pos = end_of_token(pos);
        const std::string_view token = text.substr(start, pos - start);
        if (lower(token.substr(0, 5)) == "wait:") {
            const auto seconds = parse_seconds(token.substr(5));
            if (!seconds) return bad(token, "wait takes a number of seconds, 0 or more");
            // A longer wait is a mistake, and the runner would take practically for ever.
            if (*seconds > 3600) return bad(token, "a wait lasts at most 3600 seconds");
            // No key is added, so a trailing wait only lengthens the script.
            script.length += *seconds;
        } else if (auto key = named_key(token)) {
            script.keys.push_back({script.length, std::move(*key)});
        } else {
            return bad(token, "not a key name, a quoted string or wait:SECONDS");
        }
    }
}
