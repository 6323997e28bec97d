#include "teacher/read_codes.h"

#include "lessons/class_variants.h"
#include "lessons/problem.h"
#include "teacher/result_code.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace {

struct character {
    char32_t c;
    std::size_t at; // its first byte in the text
};

std::vector<character> characters_of(std::string_view text) {
    std::vector<character> out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        const unsigned char lead = text[at++];
        const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t c = lead < 0x80 ? lead : lead & (0x3F >> more);
        for (int i = 0; i < more && at < text.size() && (text[at] & 0xC0) == 0x80; ++i)
            c = c << 6 | (text[at++] & 0x3F);
        out.push_back({c, start});
    }
    return out;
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

// The end of a code that starts at `i`, or 0.
std::size_t code_end(const std::vector<character>& cs, std::size_t i) {
    bool separated = false, digit = false;
    for (const int group : {4, 4, 2}) {
        for (int k = 0; k < group; ++k, ++i) {
            if (i >= cs.size() || !may_be_in_a_code(cs[i].c)) return 0;
            digit = digit || (cs[i].c >= U'0' && cs[i].c <= U'9');
        }
        if (group == 2) break;
        if (i < cs.size() && separates_groups(cs[i].c)) {
            separated = true;
            ++i;
        }
    }
    if (i < cs.size() && in_a_word(cs[i].c)) return 0;
    return separated || digit ? i : 0;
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
    const std::vector<character> cs = characters_of(text);
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < cs.size(); ++i) {
        if (i > 0 && in_a_word(cs[i - 1].c)) continue;
        if (const std::size_t end = code_end(cs, i)) {
            const std::size_t to = end < cs.size() ? cs[end].at : text.size();
            codes.emplace_back(text.substr(cs[i].at, to - cs[i].at));
            i = end - 1;
        }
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
