/*
 * Turns typed text into a variant's number or a run of variants. Text goes through whole_number
 * first, which decides only whether it is a number; the range checks follow, so a run out of range
 * gets another reason than one that is no number.
 */
#include "teacher/variant_range.h"

#include "lessons/problem.h"

#include <algorithm>

std::optional<int> whole_number(std::string_view text, int most) {
    if (text.empty()) return std::nullopt;
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Holding n at most + 1 keeps a long row of digits from overflowing and still leaves it
        // out of range: with most 99, "1000" goes 1, 10, 100, 100.
        n = std::min(n * 10 + (c - '0'), most + 1);
    }
    return n;
}

std::optional<int> parse_variant_number(std::string_view text) {
    const auto n = whole_number(text, last_variant);
    if (!n || *n < 1 || *n > last_variant) return std::nullopt;
    return n;
}

std::optional<variant_range> checked_variant_range(int first, int last, std::string& error,
                                                   int lowest) {
    if (first < lowest || last > last_variant) {
        error = "variants are numbered 1 to " + std::to_string(last_variant);
        if (lowest == 0) error += ", and 0 is the book's problem";
        return std::nullopt;
    }
    if (first > last) {
        error = "the first variant of a range comes before the last";
        return std::nullopt;
    }
    return variant_range{first, last};
}

std::optional<variant_range> parse_variant_range(std::string_view text, std::string& error,
                                                 int lowest) {
    const auto dash = text.find('-');
    const auto first = whole_number(text.substr(0, dash), last_variant);
    // Without a dash, substr(0, npos) took the whole text, so "17" becomes 17 to 17.
    const auto last =
        dash == std::string_view::npos ? first : whole_number(text.substr(dash + 1), last_variant);
    if (!first || !last) {
        error = "a range of variants is a number or two joined by a dash, such as 1-30";
        return std::nullopt;
    }
    return checked_variant_range(*first, *last, error, lowest);
}
