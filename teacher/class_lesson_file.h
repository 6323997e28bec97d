#pragma once

#include <optional>
#include <string>
#include <string_view>

// The lesson of one class as a file of its own: the page's text with the class code marked in its
// head, so that it opens into that class's number prompt wherever it is opened (from a chat, a
// USB stick, a file:// path), with no address to carry the class.

// "ballistics-class-4821.html".
std::string class_lesson_file_name(int class_code);
// The page's text with the mark of the class; empty where the text has no head to mark.
std::string class_lesson_file(std::string_view page, int class_code);

// The mark's tag, which the page reads back: <meta name="ballistics-class" content="4821">.
inline constexpr std::string_view class_mark_name = "ballistics-class";
