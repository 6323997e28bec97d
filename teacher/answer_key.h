#pragma once

#include "lessons/problem.h"
#include "teacher/variant_range.h"

#include <optional>
#include <string>

// One variant's line of the teacher's key: its data, the answer as the solution screen shows it,
// and the entries that the trial shot counts as a hit.
// Beside the answer, what a pupil works out on the way to it, to check a paper against.
struct answer_key_row {
    problem data;
    double answer = 0;
    double peak_height = 0; // h, the shell's highest point above the plain, m
    double flight_time = 0; // t, s
    double middle_path = 0; // the way the locomotive's middle goes over the flight, m
    // The lowest and the highest entry from 0 to 40 that hits, or nothing when none does.
    std::optional<double> lowest_hit, highest_hit;
};

answer_key_row make_answer_key_row(int variant);

enum class key_format { table, csv };

// The key's heading and its lines, each ending in a newline. A table lines up in columns for a
// terminal; CSV is in the form of teacher/csv.h, for a spreadsheet.
std::string answer_key_heading(key_format format);
std::string answer_key_line(const answer_key_row& row, key_format format);
std::string answer_key(variant_range range, key_format format);

// A number of the data as a pupil writes it: 5, 2.5.
std::string data_number(float value);
// A speed at 0.01 m/s, as the solution screen gives it: 10.59.
std::string speed_text(double value);
// Any other quantity at 0.01, as a pupil writes it down: 10.00, 2.41.
std::string hundredths_text(double value);

// The speed entry takes five characters, so its steps shrink below 10 and 1 m/s: 10.59, 9.239,
// .1234. The entries next to one of them, and one as the key prints it: 9.239, 0.1234.
double entry_below(double entry);
double entry_above(double entry);
std::string entry_text(double entry);
