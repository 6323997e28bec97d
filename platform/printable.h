#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Outside text (a script's token, a file name, a folder) made fit to quote in a one-line message
// on a terminal or in a window's title: control characters, line marks, invisible format
// characters (direction marks, zero-width spaces, the byte order mark) and bytes that are not
// UTF-8 are escaped (\n, \x1b, \u202e, \ufeff), what goes beyond `longest` characters is cut
// off with "…", and empty text is shown as "".
std::string printable(std::string_view text, std::size_t longest = 40);

// The same in double quotes, for a value shown after the option that took it, so that blanks at
// its ends stay visible.
std::string quoted(std::string_view text, std::size_t longest = 40);
