#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Outside text (a script's token, a file name) made fit to quote in a one-line message: control
// characters, line and direction marks and bytes that are not UTF-8 are escaped (\n, \x1b,
// \u202e), and what goes beyond `longest` characters is cut off with "…".
std::string printable(std::string_view text, std::size_t longest = 40);
