#include "teacher/read_codes.h"

#include "lessons/class_variants.h"
#include "lessons/problem.h"
#include "platform/cp866.h"
#include "teacher/cards.h"
#include "teacher/csv.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

enum class kind {
    code,      // a Latin letter, a digit, or a Cyrillic letter that looks like a Latin one
    word,      // any other letter: it touches a code as a code's own characters do
    separator, // what may stand between a code's groups
    invisible, // a format character, which counts for nothing
    other,
};

bool in(char32_t c, std::u32string_view set) {
    return set.find(c) != std::u32string_view::npos;
}

kind kind_of(char32_t c) {
    if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
        in(c, U"АВЕКМНОРСТХавекмнорстх"))
        return kind::code;
    // Cyrillic, Latin with accents, Greek.
    if ((c >= U'\u0400' && c <= U'\u052F') ||
        (c >= U'\u00C0' && c <= U'\u024F' && c != U'\u00D7' && c != U'\u00F7') ||
        (c >= U'\u0370' && c <= U'\u03FF'))
        return kind::word;
    // Blanks of every width, the low line, points, and every dash and hyphen, full-width ones too.
    if (c == U'\t' || c == U' ' || c == U'\u00A0' || c == U'\u1680' ||
        (c >= U'\u2000' && c <= U'\u200A') || c == U'\u202F' || c == U'\u205F' || c == U'\u3000' ||
        in(c, U"_.\u00B7\u2027\u2219\u22C5\u30FB\uFF0E\uFF3F\uFF65") || c == U'-' ||
        (c >= U'\u2010' && c <= U'\u2015') ||
        in(c, U"\u058A\u05BE\u1806\u2043\u2212\u2E3A\u2E3B\uFE58\uFE63\uFF0D"))
        return kind::separator;
    if (c == U'\u00AD' || c == U'\u034F' || c == U'\u061C' || c == U'\u180E' ||
        (c >= U'\u200B' && c <= U'\u200F') || (c >= U'\u202A' && c <= U'\u202E') ||
        (c >= U'\u2060' && c <= U'\u206F') || c == U'\uFEFF')
        return kind::invisible;
    return kind::other;
}

// A code character's place in the alphabet as the code reads it: lower case as upper, the
// Cyrillic look-alikes as their twins, O as 0, I and L as 1; -1 for one the alphabet lacks.
int code_value(char32_t c) {
    constexpr std::u32string_view cyrillic = U"АВЕКМНОРСТХавекмнорстх";
    constexpr std::string_view latin_twins = "ABEKMHOPCTXABEKMHOPCTX";
    char latin = char(c);
    if (c >= U'a' && c <= U'z') latin = char(c - U'a' + U'A');
    if (const auto twin = cyrillic.find(c); twin != std::u32string_view::npos)
        latin = latin_twins[twin];
    if (latin == 'O') latin = '0';
    if (latin == 'I' || latin == 'L') latin = '1';
    const auto at = result_code_alphabet.find(latin);
    return at == std::string_view::npos ? -1 : int(at);
}

constexpr std::array<std::string_view, 8> csv_headings = {
    "№",           "вариант", "попал",    "выстрелов", "первая скорость (м/с)",
    "ответ (м/с)", "минут",   "замечание"};

// A cell as CSV and the page's table give it: the numbers with the comma of a Russian
// spreadsheet, the note as text.
std::string cell_of(const std::array<std::string, 8>& cells, std::size_t column) {
    const std::string& cell = cells[column];
    return column == 4 || column == 5 ? csv_number(cell) : cell;
}

} // namespace

void code_reader::read(std::string_view piece) {
    for (std::size_t at = 0; at < piece.size();) {
        const std::size_t start = at;
        char32_t c = next_utf8(piece, at);
        // A byte that starts no character is one on its own, and the reading goes on after it.
        if (c == U'\uFFFD' && piece.substr(start, at - start) != "\xEF\xBF\xBD") at = start + 1;
        take_character(c, piece.substr(start, at - start));
    }
}

void code_reader::take_character(char32_t c, std::string_view written) {
    const kind k = kind_of(c);
    if (k == kind::invisible) return;
    const bool letter = k == kind::code || k == kind::word;
    if (in_group && k != kind::code) {
        in_group = false;
        // Followed by a letter, the group is a word's.
        if (k == kind::word)
            group_count = 0;
        else
            take_near_miss();
    }
    if (k == kind::separator) {
        gap = true;
        after_word = false;
        return;
    }
    if (k != kind::code) group_count = 0;
    if (held_count == std::size(held)) take_held(letter && !gap);
    if (k == kind::code) {
        if (!in_group) {
            // Joined to the group before by a separator alone, or the start of a new run.
            if (!gap) group_count = 0;
            if (group_count == std::size(groups)) {
                std::copy(groups + 1, groups + group_count, groups);
                --group_count;
            }
            groups[group_count++] = {0, false, false, gap || !after_word, taken, {}};
            in_group = true;
        }
        code_group& g = groups[group_count - 1];
        ++g.size;
        g.digit = g.digit || (c >= U'0' && c <= U'9');
        g.latin = g.latin || c < 0x80;
        if (g.size <= 5) g.written += written;
        if (held_count == std::size(held)) {
            // Not a code from the first held character: perhaps from the next.
            std::copy(held + 1, held + held_count, held);
            --held_count;
            first_touched = !held[0].after_gap;
        }
        if (held_count == 0) first_touched = !gap && after_word;
        code_character& ch = held[held_count++];
        ch.value = code_value(c);
        ch.digit = c >= U'0' && c <= U'9';
        ch.latin = c < 0x80;
        ch.after_gap = gap && held_count > 1;
        ch.written_size = static_cast<unsigned char>(written.size());
        std::memcpy(ch.written, written.data(), written.size());
    } else {
        held_count = 0;
    }
    gap = false;
    after_word = letter;
}

bool code_reader::take_held(bool touched_after) {
    // Blanks or dashes only between the groups.
    for (const int inside : {1, 2, 3, 5, 6, 7, 9})
        if (held[inside].after_gap) return false;
    const bool separated = held[4].after_gap || held[8].after_gap;
    bool digit = false, latin = false, whole = true;
    std::string spelling, shown;
    for (std::size_t i = 0; i < held_count; ++i) {
        const code_character& ch = held[i];
        digit = digit || ch.digit;
        latin = latin || ch.latin;
        if (ch.value < 0)
            whole = false;
        else
            spelling += result_code_alphabet[std::size_t(ch.value)];
        if ((i == 4 || i == 8) && separated) shown += '-';
        shown.append(ch.written, ch.written_size);
    }
    const decoded_result got =
        whole ? decode_result(class_code, spelling) : decoded_result{code_reading::typo, {}};
    const bool apart = !first_touched && !touched_after;
    if (got.reading != code_reading::read && !(apart && (separated || digit) && (latin || digit)))
        return false;
    add(whole ? spelling : shown, got, shown);
    held_count = 0;
    ++taken;
    return true;
}

void code_reader::take_near_miss() {
    if (group_count != std::size(groups)) return;
    const code_group &a = groups[0], &b = groups[1], &c = groups[2];
    const auto near = [](std::size_t size, std::size_t want) {
        return size + 1 >= want && size <= want + 1;
    };
    // The code's own shape is the windows' to read; so is a code read inside these groups.
    if (!a.apart_before || a.taken_before != taken || !near(a.size, 4) || !near(b.size, 4) ||
        !near(c.size, 2) || a.size + b.size + c.size < 9 || a.size + b.size + c.size > 11 ||
        (a.size == 4 && b.size == 4 && c.size == 2) || !(a.digit || b.digit || c.digit))
        return;
    const std::string shown = a.written + "-" + b.written + "-" + c.written;
    add(shown, {code_reading::typo, {}}, shown);
    group_count = 0;
}

void code_reader::add(const std::string& spelling, const decoded_result& got,
                      const std::string& shown) {
    if (!seen.insert(spelling).second) return;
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

template <class F> void code_reader::each_shown_row(F f) const {
    std::array<int, last_pupil + 1> codes_of_pupil{};
    for (const row& r : rows)
        if (r.result) ++codes_of_pupil[r.result->pupil];
    std::array<std::string, 8> cells;
    for (int place = 1; place <= last_pupil + 1; ++place)
        for (const row& r : rows) {
            if ((r.result ? r.result->pupil : last_pupil + 1) != place) continue;
            if (!r.result) {
                cells = {"", "", "", "", "", "", "", r.note};
                f(false, cells);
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
            cells = {std::to_string(p.pupil),
                     std::to_string(variant),
                     p.hit ? "да" : "нет",
                     counted(p.shots, most_counted_shots),
                     p.first_speed ? speed_text(*p.first_speed / 100.0) : "",
                     speed_text(answer_speed(variant_problem(variant))),
                     counted(p.minutes, most_counted_minutes),
                     note};
            f(true, cells);
        }
}

std::string code_reader::table(key_format format) {
    end_text();
    std::string out;
    // Room for every row at once: growing by doubling would hold the old text and the new
    // together, which for a million rows is most of a page's memory.
    if (format == key_format::csv) {
        for (std::size_t column = 0; column < csv_headings.size(); ++column)
            out +=
                (column ? std::string(1, csv_separator) : "") + std::string(csv_headings[column]);
        out += '\n';
        out.reserve(out.size() + rows.size() * 80);
        each_shown_row([&](bool, const std::array<std::string, 8>& cells) {
            const auto c = [&](std::size_t column) { return cell_of(cells, column); };
            out += csv_line({c(0), c(1), c(2), c(3), c(4), c(5), c(6), csv_text(c(7))});
        });
        return out;
    }
    out = " №  вариант  попал  выстрелов  первая скорость  ответ  минут  замечание\n";
    // A table under its heading alone would leave the teacher wondering whether anything was read.
    if (rows.empty()) out += "кодов не найдено\n";
    out.reserve(out.size() + rows.size() * 128);
    each_shown_row([&](bool read, const std::array<std::string, 8>& c) {
        if (!read) {
            out += std::string(62, ' ') + c[7] + '\n';
            return;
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
    });
    return out;
}

std::string code_reader::html(std::size_t most_rows) {
    end_text();
    std::string out = "<table><thead><tr>";
    for (const std::string_view heading : csv_headings)
        out += "<th scope=\"col\">" + html_escaped(heading) + "</th>";
    out += "</tr></thead><tbody>";
    out.reserve(out.size() + std::min(rows.size(), most_rows) * 160);
    std::size_t shown = 0;
    each_shown_row([&](bool read, const std::array<std::string, 8>& cells) {
        if (shown++ >= most_rows) return;
        if (!read) {
            // Across the row, where a narrow screen shows it.
            out +=
                "<tr class=\"unread\"><td colspan=\"8\">" + html_escaped(cells[7]) + "</td></tr>";
            return;
        }
        out += "<tr>";
        for (std::size_t column = 0; column < cells.size(); ++column)
            out += "<td>" + html_escaped(cell_of(cells, column)) + "</td>";
        out += "</tr>";
    });
    return out + "</tbody></table>";
}

std::vector<pupil_result> code_reader::results() const {
    std::vector<pupil_result> read;
    for (const row& r : rows)
        if (r.result) read.push_back(*r.result);
    return read;
}

std::string read_codes(int class_code, std::string_view text, key_format format) {
    code_reader reader(class_code);
    reader.read(text);
    return reader.table(format);
}

std::string read_codes_html(int class_code, std::string_view text) {
    code_reader reader(class_code);
    reader.read(text);
    return reader.html(std::size_t(-1));
}
