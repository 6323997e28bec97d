#include "teacher/answer_key.h"

#include "teacher/csv.h"

#include <cmath>
#include <cstdio>

namespace {

// Entries counted in steps of 0.0001 m/s: 10000 is 1 m/s, 400000 the highest entry, 40.
constexpr long one = 10000, ten = 100000, highest_entry = 400000;

long entry_units(double entry) {
    return std::lround(entry * one);
}
long step_above(long units) {
    return units < one ? 1 : units < ten ? 10 : 100;
}
long step_below(long units) {
    return step_above(units - 1);
}
// Read as the brief statement reads the pupil's digits: the nearest double, then single.
bool entry_hits(const problem& p, long units) {
    return trial_hits(p, float(double(units) / one));
}

} // namespace

double entry_below(double entry) {
    const long units = entry_units(entry);
    return double(units - step_below(units)) / one;
}

double entry_above(double entry) {
    const long units = entry_units(entry);
    return double(units + step_above(units)) / one;
}

std::string entry_text(double entry) {
    const long units = entry_units(entry);
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", units < one ? 4 : units < ten ? 3 : 2, entry);
    return text;
}

answer_key_row make_answer_key_row(int variant) {
    answer_key_row row{variant_problem(variant), 0, std::nullopt, std::nullopt};
    row.answer = answer_speed(row.data);
    // The hits are one run of speeds, over a metre a second wide: found at 0.01 m/s, then
    // followed to their ends in the entry's own steps.
    std::optional<long> lowest, highest;
    for (long units = 0; units <= highest_entry; units += 100) {
        if (!entry_hits(row.data, units)) continue;
        if (!lowest) lowest = units;
        highest = units;
    }
    if (!lowest) return row;
    while (*lowest > 0 && entry_hits(row.data, *lowest - step_below(*lowest)))
        *lowest -= step_below(*lowest);
    while (*highest < highest_entry && entry_hits(row.data, *highest + step_above(*highest)))
        *highest += step_above(*highest);
    row.lowest_hit = double(*lowest) / one;
    row.highest_hit = double(*highest) / one;
    return row;
}

std::string data_number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

std::string speed_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string answer_key_heading(key_format format) {
    if (format == key_format::csv)
        return csv_line({"вариант", "H (м)", "V0 (м/с)", "α (°)", "S (м)", "ответ (м/с)",
                         "попадание от (м/с, ввод до 0,001)", "до (м/с, ввод до 0,001)"});
    return "вариант  H, м  V0, м/с  α, °  S, м  ответ, м/с  попадание от      до"
           "  (ввод до 0.001)\n";
}

std::string answer_key_line(const answer_key_row& row, key_format format) {
    const problem& p = row.data;
    if (format == key_format::csv) {
        const auto entry = [](const std::optional<double>& e) {
            return e ? csv_number(entry_text(*e)) : "";
        };
        return csv_line({std::to_string(p.variant), csv_number(data_number(p.hill)),
                         csv_number(data_number(p.speed)), std::to_string(p.angle),
                         csv_number(data_number(p.distance)), csv_number(speed_text(row.answer)),
                         entry(row.lowest_hit), entry(row.highest_hit)});
    }
    const std::string lowest = row.lowest_hit ? entry_text(*row.lowest_hit) : "-";
    const std::string highest = row.highest_hit ? entry_text(*row.highest_hit) : "-";
    char line[160];
    // Each column right-aligned under the end of its heading.
    std::snprintf(line, sizeof line, "%7d  %4s  %7s  %4d  %4s  %10s  %12s  %6s\n", p.variant,
                  data_number(p.hill).c_str(), data_number(p.speed).c_str(), p.angle,
                  data_number(p.distance).c_str(), speed_text(row.answer).c_str(), lowest.c_str(),
                  highest.c_str());
    return line;
}

std::string answer_key(variant_range range, key_format format) {
    std::string text = answer_key_heading(format);
    for (int v = range.first; v <= range.last; ++v)
        text += answer_key_line(make_answer_key_row(v), format);
    return text;
}
