#include "teacher/read_codes.h"

#include "lessons/class_variants.h"
#include "lessons/problem.h"
#include "teacher/result_code.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace {

// One UTF-8 character of the text at `at`, and where the next one starts; read one at a time,
// so that a long paste takes no more memory than its text.
struct character {
    char32_t c;
    std::size_t next;
};

character character_at(std::string_view text, std::size_t at) {
    const unsigned char lead = text[at++];
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t c = lead < 0x80 ? lead : lead & (0x3F >> more);
    for (int i = 0; i < more && at < text.size() && (text[at] & 0xC0) == 0x80; ++i)
        c = c << 6 | (text[at++] & 0x3F);
    return {c, at};
}

bool latin_or_digit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}
bool in_a_word(char32_t c) {
    return latin_or_digit(c) || (c >= U'\u0400' && c <= U'\u04FF') || c == U'_';
}
bool may_be_in_a_code(char32_t c) {
    return latin_or_digit(c) ||
           std::u32string_view(U"АВЕКМНОРСТХавекмнорстх").find(c) != std::u32string_view::npos;
}
bool separates_groups(char32_t c) {
    return c == U'-' || c == U' ' || c == U'\u00A0' || (c >= U'\u2010' && c <= U'\u2014') ||
           c == U'\u2212';
}

// Where a code that starts at `at` ends, or 0 if none does.
std::size_t code_end(std::string_view text, std::size_t at) {
    bool separated = false, digit = false;
    for (const int group : {4, 4, 2}) {
        for (int k = 0; k < group; ++k) {
            if (at >= text.size()) return 0;
            const character ch = character_at(text, at);
            if (!may_be_in_a_code(ch.c)) return 0;
            digit = digit || (ch.c >= U'0' && ch.c <= U'9');
            at = ch.next;
        }
        if (group == 2) break;
        if (at < text.size()) {
            const character ch = character_at(text, at);
            if (separates_groups(ch.c)) {
                separated = true;
                at = ch.next;
            }
        }
    }
    if (at < text.size() && in_a_word(character_at(text, at).c)) return 0;
    return separated || digit ? at : 0;
}

struct row {
    std::optional<pupil_result> result; // nothing for a code that does not read
    std::string note;
};

std::string csv_quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

} // namespace

std::vector<std::string> find_codes(std::string_view text) {
    std::vector<std::string> codes;
    bool after_word = false;
    for (std::size_t at = 0; at < text.size();) {
        if (!after_word) {
            if (const std::size_t end = code_end(text, at)) {
                codes.emplace_back(text.substr(at, end - at));
                // The code's last character is a letter or a digit.
                after_word = true;
                at = end;
                continue;
            }
        }
        const character ch = character_at(text, at);
        after_word = in_a_word(ch.c);
        at = ch.next;
    }
    return codes;
}

std::string read_codes(int class_code, std::string_view text, key_format format) {
    std::vector<row> rows;
    std::vector<std::string> seen;
    for (const std::string& written : find_codes(text)) {
        const std::string spelling = normal_code(written).value_or(written);
        if (std::find(seen.begin(), seen.end(), spelling) != seen.end()) continue;
        seen.push_back(spelling);
        const decoded_result got = decode_result(class_code, written);
        // Letters, digits, dashes and blanks only, as found.
        const std::string& shown = written;
        switch (got.reading) {
        case code_reading::read:
            rows.push_back({got.result, ""});
            break;
        case code_reading::typo:
            rows.push_back({std::nullopt, "опечатка в коде " + shown});
            break;
        case code_reading::other_class:
            rows.push_back({std::nullopt, "код другого класса: " + shown});
            break;
        case code_reading::unreadable:
            rows.push_back({std::nullopt, "код не читается: " + shown});
            break;
        }
    }
    std::array<int, last_pupil + 1> codes_of_pupil{};
    for (const row& r : rows)
        if (r.result) ++codes_of_pupil[r.result->pupil];
    for (row& r : rows)
        if (r.result && codes_of_pupil[r.result->pupil] > 1)
            r.note = "у номера " + std::to_string(r.result->pupil) + " разные коды";
    const bool csv = format == key_format::csv;
    std::string out =
        csv ? "pupil,variant,hit,shots,first_speed,answer,minutes,note\n"
            : " №  вариант  попал  выстрелов  первая скорость  ответ  минут  замечание\n";
    // A table under its heading alone would leave the teacher wondering whether anything was read.
    if (rows.empty() && !csv) out += "кодов не найдено\n";
    // By number, a number's codes in the order pasted, then the codes that do not read.
    for (int pupil = 1; pupil <= last_pupil + 1; ++pupil)
        for (const row& r : rows) {
            if ((r.result ? r.result->pupil : last_pupil + 1) != pupil) continue;
            char line[128] = "";
            if (r.result) {
                const pupil_result& p = *r.result;
                const int variant = class_variant(class_code, p.pupil);
                const std::string answer = speed_text(answer_speed(variant_problem(variant)));
                const std::string speed = p.first_speed ? speed_text(*p.first_speed / 100.0)
                                          : csv         ? ""
                                                        : "-";
                // The counts that reached their most are "63+" in the table.
                const auto counted = [&](int n, int most) {
                    return std::to_string(n) + (!csv && n == most ? "+" : "");
                };
                const std::string shots = counted(p.shots, most_counted_shots);
                const std::string minutes = counted(p.minutes, most_counted_minutes);
                // Right-aligned under the ends of the headings; "да" and "нет" padded by hand,
                // their letters being two bytes each.
                std::snprintf(line, sizeof line,
                              csv ? "%d,%d,%s,%s,%s,%s,%s," : "%2d  %7d  %s  %9s  %15s  %5s  %5s  ",
                              p.pupil, variant,
                              csv ? (p.hit ? "1" : "0") : (p.hit ? "   да" : "  нет"),
                              shots.c_str(), speed.c_str(), answer.c_str(), minutes.c_str());
            } else {
                std::snprintf(line, sizeof line, csv ? ",,,,,,," : "%62s", "");
            }
            out += line;
            out += csv && !r.note.empty() ? csv_quoted(r.note) : r.note;
            while (out.ends_with(' ')) out.pop_back();
            out += '\n';
        }
    return out;
}
