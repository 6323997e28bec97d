#include "teacher/answer_key.h"

#include <cstdio>

answer_key_row make_answer_key_row(int variant) {
    answer_key_row row{variant_problem(variant), 0, std::nullopt, std::nullopt};
    row.answer = answer_speed(row.data);
    // Every entry the brief statement takes, read as it reads the pupil's digits.
    for (int hundredths = 0; hundredths <= 4000; ++hundredths) {
        const double typed = hundredths / 100.0;
        if (!trial_hits(row.data, float(typed))) continue;
        if (!row.lowest_hit) row.lowest_hit = typed;
        row.highest_hit = typed;
    }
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
        return "вариант,H (м),V0 (м/с),α (°),S (м),ответ (м/с),попадание от (м/с),до (м/с)\n";
    return "вариант  H, м  V0, м/с  α, °  S, м  ответ, м/с  попадание от      до\n";
}

std::string answer_key_line(const answer_key_row& row, key_format format) {
    const problem& p = row.data;
    const std::string lowest = row.lowest_hit ? speed_text(*row.lowest_hit) : "-";
    const std::string highest = row.highest_hit ? speed_text(*row.highest_hit) : "-";
    char line[160];
    if (format == key_format::csv) {
        std::snprintf(line, sizeof line, "%d,%s,%s,%d,%s,%s,%s,%s\n", p.variant,
                      data_number(p.hill).c_str(), data_number(p.speed).c_str(), p.angle,
                      data_number(p.distance).c_str(), speed_text(row.answer).c_str(),
                      lowest.c_str(), highest.c_str());
    } else {
        // Each column right-aligned under the end of its heading.
        std::snprintf(line, sizeof line, "%7d  %4s  %7s  %4d  %4s  %10s  %12s  %6s\n", p.variant,
                      data_number(p.hill).c_str(), data_number(p.speed).c_str(), p.angle,
                      data_number(p.distance).c_str(), speed_text(row.answer).c_str(),
                      lowest.c_str(), highest.c_str());
    }
    return line;
}

std::string answer_key(variant_range range, key_format format) {
    std::string text = answer_key_heading(format);
    for (int v = range.first; v <= range.last; ++v)
        text += answer_key_line(make_answer_key_row(v), format);
    return text;
}
