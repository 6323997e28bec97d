#pragma once

#include "lessons/class_work.h"
#include "teacher/answer_key.h"
#include "teacher/variant_range.h"

#include <optional>
#include <string>
#include <string_view>

// A class code as the teacher chooses it: a number from 1000 to 999999, 4 to 6 digits; as in
// every number the program reads, digits alone, leading zeros allowed.
std::optional<int> parse_class_code(std::string_view text);
// A pupil's number in the class list as typed: digits alone, leading zeros allowed, 1 to 99.
std::optional<int> parse_pupil_number(std::string_view text);

// The code for the teacher of a pupil's work by the clock `now`: the minutes run from the brief
// statement's first showing to the first hit, or to now without one.
std::string result_code_for(const class_work& work, double now);

// The key by pupils' numbers: each pupil's number, then `answer_key`'s columns for the variant
// the class gives that pupil.
std::string class_answer_key(int class_code, variant_range pupils, key_format format);
