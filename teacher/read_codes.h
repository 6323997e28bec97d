#pragma once

#include "teacher/answer_key.h"

#include <string>
#include <string_view>
#include <vector>

// The codes in pasted text, as written there: ten characters of the code's alphabet (or letters
// and digits that may be a typo of one) as 4, 4 and 2 with a dash or a blank between, or as ten
// with a digit among them, standing apart from other letters and digits. Lower case and the
// look-alikes the code reads are taken too.
std::vector<std::string> find_codes(std::string_view text);

// One row a code of the text, a code pasted twice once: №, вариант, попал, выстрелов, первая
// скорость, ответ, минут, замечание, sorted by the pupil's number; the codes that do not read
// after them, with an empty number and a note that says why. The note also tells of a solution
// open before the first hit and of a number that comes with two different codes.
std::string read_codes(int class_code, std::string_view text, key_format format);
// The same rows as an HTML table for the page, its cells those of the CSV; a code that does not
// read has its note across the row.
std::string read_codes_html(int class_code, std::string_view text);
