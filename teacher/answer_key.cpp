/*
 * Builds the teacher's key: for each variant the data, the worked quantities, the answer and the
 * lowest and highest speed entries that hit. Speeds are handled as whole units, and the entries a
 * pupil can type are numbered without gaps, so the ends of the hitting run can be found by halving
 * over those numbers. A finished row is then formatted as a table line or as CSV. The heading and
 * the line formatter must keep the same columns in the same order.
 */
#include "teacher/answer_key.h"

#include "teacher/csv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Entries counted in steps of 0.0001 m/s: 10000 is 1 m/s, 400000 the highest entry, 40.
constexpr long one = 10000, ten = 100000, highest_entry = 400000;

// Rounding removes the binary error of the decimal: 9.239 becomes exactly 92390.
long entry_units(double entry) {
    return std::lround(entry * one);
}
long step_above(long units) {
    return units < one ? 1 : units < ten ? 10 : 100;
}
// Looking one unit lower picks the finer step at a boundary: 10 goes down to 9.999 but up to
// 10.01.
long step_below(long units) {
    return step_above(units - 1);
}

// The entries from 0 to 40 in order, numbered from 0: 0.0001 m/s apart below 1 m/s, 0.001 m/s
// below 10 and 0.01 m/s from there to 40.
constexpr long tens_from = one, hundredths_from = tens_from + (ten - one) / 10,
               entries = hundredths_from + (highest_entry - ten) / 100 + 1;
// The three ranges start at numbers 0, 10000 and 19000, and the last entry is 22000. Number 19059
// is 100000 + 59 * 100 = 105900 units, or 10.59.
long entry_at(long index) {
    if (index < tens_from) return index;
    if (index < hundredths_from) return one + (index - tens_from) * 10;
    return ten + (index - hundredths_from) * 100;
}
// The inverse of `entry_at`; units between two entries fall to the lower one, so 105937 also gives
// 19059.
long index_of(long units) {
    if (units < one) return units;
    if (units < ten) return tens_from + (units - one) / 10;
    return hundredths_from + (units - ten) / 100;
}

// Read as the brief statement reads the pupil's digits: the nearest double, then single.
bool entry_hits(const trial_path& path, long index) {
    return fly_trial(path, float(double(entry_at(index)) / one)).hit;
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
    // The decimals follow the rounded units, not the raw value, so 9.99999 prints as "10.00" and
    // not "10.000".
    std::snprintf(text, sizeof text, "%.*f", units < one ? 4 : units < ten ? 3 : 2, entry);
    return text;
}

answer_key_row make_answer_key_row(int variant) {
    answer_key_row row;
    row.data = variant_problem(variant);
    row.answer = answer_speed(row.data);
    const paper_quantities q = work_on_paper(row.data);
    row.peak_height = q.peak_height;
    row.flight_time = q.flight_time;
    row.middle_path = q.middle_path;
    // The hits are one run of entries. The shell flies the same path at every speed; the run is
    // found from the answer, which hits, or failing that from the first hit at 0.01 m/s, and its
    // ends by halving on each side of it.
    const trial_path path = make_trial_path(row.data);
    // The clamp keeps the starting number within 0 to 22000, which both searches below rely on.
    long hit = index_of(std::clamp(entry_units(row.answer), 0L, highest_entry));
    for (long units = 0; !entry_hits(path, hit); units += 100) {
        // Past 40 nothing has hit: the row goes back with its answer and quantities filled and
        // both hit limits empty.
        if (units > highest_entry) return row;
        hit = index_of(units);
    }
    // `high` hits throughout. The middle rounds down, so it stays below `high` and the range
    // shrinks each time.
    long low = 0, high = hit;
    while (low < high) {
        const long middle = (low + high) / 2;
        if (entry_hits(path, middle))
            high = middle;
        else
            low = middle + 1;
    }
    row.lowest_hit = double(entry_at(low)) / one;
    // Here `low` hits throughout, and the middle must round up: with `high` at `low` + 1, rounding
    // down would give `low` again and never end.
    low = hit, high = entries - 1;
    while (low < high) {
        const long middle = (low + high + 1) / 2;
        if (entry_hits(path, middle))
            low = middle;
        else
            high = middle - 1;
    }
    row.highest_hit = double(entry_at(high)) / one;
    return row;
}

std::string data_number(float value) {
    char text[32];
    // "%g" drops trailing zeros and keeps six significant digits, so a float's tail stays hidden:
    // 0.1 prints as "0.1".
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

std::string hundredths_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string speed_text(double value) {
    return hundredths_text(value);
}

std::string answer_key_heading(key_format format) {
    if (format == key_format::csv)
        return csv_line({"вариант", "H (м)", "V0 (м/с)", "α (°)", "S (м)", "h (м)", "t (с)",
                         "путь середины (м)", "ответ (м/с)", "попадание от (м/с, ввод до 0,001)",
                         "до (м/с, ввод до 0,001)"});
    return "вариант  H, м  V0, м/с  α, °  S, м   h, м  t, с  путь, м  ответ, м/с  попадание от"
           "      до  (ввод до 0.001)\n";
}

std::string answer_key_line(const answer_key_row& row, key_format format) {
    const problem& p = row.data;
    if (format == key_format::csv) {
        // Without a hit the CSV field stays empty, where the table shows "-".
        const auto entry = [](const std::optional<double>& e) {
            return e ? csv_number(entry_text(*e)) : "";
        };
        return csv_line(
            {std::to_string(p.variant), csv_number(data_number(p.hill)),
             csv_number(data_number(p.speed)), std::to_string(p.angle),
             csv_number(data_number(p.distance)), csv_number(hundredths_text(row.peak_height)),
             csv_number(hundredths_text(row.flight_time)),
             csv_number(hundredths_text(row.middle_path)), csv_number(speed_text(row.answer)),
             entry(row.lowest_hit), entry(row.highest_hit)});
    }
    const std::string lowest = row.lowest_hit ? entry_text(*row.lowest_hit) : "-";
    const std::string highest = row.highest_hit ? entry_text(*row.highest_hit) : "-";
    const std::string h = hundredths_text(row.peak_height), t = hundredths_text(row.flight_time),
                      path = hundredths_text(row.middle_path);
    // The widths, gaps and newline come to 91 characters. `snprintf` counts bytes in its widths,
    // which fits these cells because they are ASCII; the Cyrillic heading is spaced by hand, so a
    // changed width must be changed there too.
    char line[200];
    // Each column right-aligned under the end of its heading.
    std::snprintf(line, sizeof line, "%7d  %4s  %7s  %4d  %4s  %5s  %4s  %7s  %10s  %12s  %6s\n",
                  p.variant, data_number(p.hill).c_str(), data_number(p.speed).c_str(), p.angle,
                  data_number(p.distance).c_str(), h.c_str(), t.c_str(), path.c_str(),
                  speed_text(row.answer).c_str(), lowest.c_str(), highest.c_str());
    return line;
}

std::string answer_key(variant_range range, key_format format) {
    std::string text = answer_key_heading(format);
    // Both ends of the range are included; a range whose first is above its last gives the heading
    // alone.
    for (int v = range.first; v <= range.last; ++v)
        text += answer_key_line(make_answer_key_row(v), format);
    return text;
}
