#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The teacher's tables for a spreadsheet in a Russian locale, which Excel and LibreOffice open
// in columns only so: fields between ";", numbers with a decimal comma, "да" and "нет", text in
// quotes, and a file that starts with the byte order mark by which they know UTF-8.

inline constexpr std::string_view csv_byte_order_mark = "\xEF\xBB\xBF";
inline constexpr char csv_separator = ';';

// A number as the program prints it, 10.59, with the comma of the locale: 10,59.
std::string csv_number(std::string_view number);
std::string csv_yes_no(bool yes);
// Text in quotes, its quotes doubled, a first character that would start a formula (= + - @)
// made text; empty text stays an empty field.
std::string csv_text(std::string_view text);
// The fields, each already in its form, as one line.
std::string csv_line(std::initializer_list<std::string_view> fields);
