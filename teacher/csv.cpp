/*
 * Puts single values into spreadsheet form; csv_line then joins them without quoting, so text must
 * pass through csv_text first.
 */
#include "teacher/csv.h"

std::string csv_number(std::string_view number) {
    std::string out(number);
    for (char& c : out)
        if (c == '.') c = ',';
    return out;
}

std::string csv_yes_no(bool yes) {
    return yes ? "да" : "нет";
}

std::string csv_text(std::string_view text) {
    if (text.empty()) return "";
    std::string out = "\"";
    // Position 0 means the first character matched: -2 gets an apostrophe inside its quotes, while
    // 1-2 does not.
    if (text.find_first_of("=+-@") == 0) out += '\'';
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string csv_line(std::initializer_list<std::string_view> fields) {
    std::string out;
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first) out += csv_separator;
        first = false;
        out += field;
    }
    return out + '\n';
}
