#pragma once

#include "lessons/problem.h"
#include "teacher/variant_range.h"

#include <optional>
#include <string>

// One variant's line of the teacher's key: its data, the answer as the solution screen shows it,
// and the typed speeds (at 0.01 m/s) that the trial shot counts as a hit.
struct answer_key_row {
    problem data;
    double answer;
    // The lowest and the highest hit from 0.00 to 40.00, or nothing when no typed speed hits.
    std::optional<double> lowest_hit, highest_hit;
};

answer_key_row make_answer_key_row(int variant);

enum class key_format { table, csv };

// The key's heading and its lines, each ending in a newline. A table lines up in columns for a
// terminal; CSV is comma-separated with points in the numbers, for a spreadsheet.
std::string answer_key_heading(key_format format);
std::string answer_key_line(const answer_key_row& row, key_format format);
std::string answer_key(variant_range range, key_format format);

// A number of the data as a pupil writes it: 5, 2.5.
std::string data_number(float value);
// A speed at 0.01 m/s, as the solution screen and the pupil's entry give it: 10.59.
std::string speed_text(double value);
