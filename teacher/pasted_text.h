#pragma once

#include <optional>
#include <string>
#include <string_view>

// A file of pasted text as UTF-8: UTF-8 as it is, less its byte order mark, and UTF-16 with its
// byte order mark in either order (what Windows' Notepad saves as "Unicode") converted, a lone
// surrogate as U+FFFD. Nothing, with the reason, for a file that is no text: one that holds a
// NUL byte, as a document, a picture, an archive or UTF-16 without its mark do.
std::optional<std::string> pasted_text(std::string_view bytes, std::string& error);
