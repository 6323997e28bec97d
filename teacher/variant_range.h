#pragma once

#include <optional>
#include <string>
#include <string_view>

// A run of variants for the teacher's key and cards, both ends included.
struct variant_range {
    int first;
    int last;
};

// The one rule for every whole number the program reads: nothing but digits, so that "+7", "7.0"
// and "1e1" are no numbers; leading zeros allowed. A number past `most` stops growing there, so
// that 100 and 1000000 are told they are out of range rather than not numbers.
std::optional<int> whole_number(std::string_view text, int most);

// A variant's number as typed: digits alone, leading zeros allowed, from 1 to the last variant.
std::optional<int> parse_variant_number(std::string_view text);

// Reads "17" or "1-30": whole numbers from `lowest` (1, or 0 where the book's problem has a row
// of its own) to the last variant, the first not above the last. On a mistake returns nothing
// with a reason in `error`, for the caller to put after the text.
std::optional<variant_range> parse_variant_range(std::string_view text, std::string& error,
                                                 int lowest = 1);

// Checks a run given as two numbers, as the page's dialog gives it, with the same reasons.
std::optional<variant_range> checked_variant_range(int first, int last, std::string& error,
                                                   int lowest = 1);
