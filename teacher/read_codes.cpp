#include "teacher/read_codes.h"

#include "lessons/class_variants.h"
#include "lessons/problem.h"
#include "teacher/cards.h"
#include "teacher/csv.h"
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
    // The lead byte tells how many bytes follow, and the mask keeps its data bits: for А, 0xD0
    // 0x90, one byte follows, 0xD0 leaves 0x10, and 0x10 << 6 | 0x10 is 0x410. The caller must
    // pass at below text.size(); it moves on by at least one byte, so the callers' loops end.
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
// Wider than what a code may hold: the Cyrillic block and _ count too, so a code glued to a word
// is not taken.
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
    // Each gap holds one separator or none: of two blanks, the second is read as a character of
    // the next group and refuses the code.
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
    // Ten letters with no separator and no digit are taken for an ordinary word. A real end lies
    // at least ten bytes on, so 0 cannot be mistaken for one.
    return separated || digit ? at : 0;
}

struct row {
    std::optional<pupil_result> result; // nothing for a code that does not read
    std::string note;
};

} // namespace

std::vector<std::string> find_codes(std::string_view text) {
    std::vector<std::string> codes;
    // A code may start only where a word does; without this the last ten characters of a longer
    // word could pass for one.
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

namespace {

// The rows of the codes in the text as the teacher reads them: by number, a number's codes in
// the order pasted, then the codes that do not read; each cell as the table shows it, numbers
// with a point.
struct shown_row {
    bool read;
    std::array<std::string, 8> cells;
};

std::vector<shown_row> rows_of(int class_code, std::string_view text) {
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
    std::vector<shown_row> shown;
    // By number, a number's codes in the order pasted, then the codes that do not read.
    for (int place = 1; place <= last_pupil + 1; ++place)
        for (const row& r : rows) {
            if ((r.result ? r.result->pupil : last_pupil + 1) != place) continue;
            if (!r.result) {
                shown.push_back({false, {"", "", "", "", "", "", "", r.note}});
                continue;
            }
            const pupil_result& p = *r.result;
            std::string note;
            if (p.solution_seen) note = "решение открыто до попадания";
            if (codes_of_pupil[p.pupil] > 1)
                note += (note.empty() ? "" : "; ") + std::string("у номера ") +
                        std::to_string(p.pupil) + " разные коды";
            const int variant = class_variant(class_code, p.pupil);
            // The counts that reached their most are "31+": a pupil may have gone on past it.
            const auto counted = [](int n, int most) {
                return std::to_string(n) + (n == most ? "+" : "");
            };
            shown.push_back({true,
                             {std::to_string(p.pupil), std::to_string(variant),
                              p.hit ? "да" : "нет", counted(p.shots, most_counted_shots),
                              p.first_speed ? speed_text(*p.first_speed / 100.0) : "",
                              speed_text(answer_speed(variant_problem(variant))),
                              counted(p.minutes, most_counted_minutes), note}});
        }
    return shown;
}

constexpr std::array<std::string_view, 8> csv_headings = {
    "№",           "вариант", "попал",    "выстрелов", "первая скорость (м/с)",
    "ответ (м/с)", "минут",   "замечание"};

// A cell as CSV and the page's table give it: the numbers with the comma of a Russian
// spreadsheet, the note as text.
std::string cell_of(const shown_row& r, std::size_t column) {
    const std::string& cell = r.cells[column];
    return column == 4 || column == 5 ? csv_number(cell) : cell;
}

} // namespace

std::string read_codes(int class_code, std::string_view text, key_format format) {
    const std::vector<shown_row> rows = rows_of(class_code, text);
    if (format == key_format::csv) {
        std::string out;
        for (std::size_t column = 0; column < csv_headings.size(); ++column)
            out +=
                (column ? std::string(1, csv_separator) : "") + std::string(csv_headings[column]);
        out += '\n';
        for (const shown_row& r : rows) {
            const auto c = [&](std::size_t column) { return cell_of(r, column); };
            out += csv_line({c(0), c(1), c(2), c(3), c(4), c(5), c(6), csv_text(c(7))});
        }
        return out;
    }
    std::string out = " №  вариант  попал  выстрелов  первая скорость  ответ  минут  замечание\n";
    // A table under its heading alone would leave the teacher wondering whether anything was read.
    if (rows.empty()) out += "кодов не найдено\n";
    for (const shown_row& r : rows) {
        const auto& c = r.cells;
        if (!r.read) {
            out += std::string(62, ' ') + c[7] + '\n';
            continue;
        }
        char line[128];
        // Right-aligned under the ends of the headings; "да" and "нет" padded by hand, their
        // letters being two bytes each.
        std::snprintf(line, sizeof line, "%2s  %7s  %s  %9s  %15s  %5s  %5s  ", c[0].c_str(),
                      c[1].c_str(), c[2] == "да" ? "   да" : "  нет", c[3].c_str(),
                      c[4].empty() ? "-" : c[4].c_str(), c[5].c_str(), c[6].c_str());
        out += line + c[7];
        while (out.ends_with(' ')) out.pop_back();
        out += '\n';
    }
    return out;
}

std::string read_codes_html(int class_code, std::string_view text) {
    std::string out = "<table><thead><tr>";
    for (const std::string_view heading : csv_headings)
        out += "<th scope=\"col\">" + html_escaped(heading) + "</th>";
    out += "</tr></thead><tbody>";
    for (const shown_row& r : rows_of(class_code, text)) {
        if (!r.read) {
            // Across the row, where a narrow screen shows it.
            out +=
                "<tr class=\"unread\"><td colspan=\"8\">" + html_escaped(r.cells[7]) + "</td></tr>";
            continue;
        }
        out += "<tr>";
        for (std::size_t column = 0; column < r.cells.size(); ++column)
            out += "<td>" + html_escaped(cell_of(r, column)) + "</td>";
        out += "</tr>";
    }
    return out + "</tbody></table>";
}
