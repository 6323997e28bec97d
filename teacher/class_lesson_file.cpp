/*
 * Makes a class's copy of the lesson by inserting a meta tag with its code into the page's text.
 */
#include "teacher/class_lesson_file.h"

std::string class_lesson_file_name(int class_code) {
    return "ballistics-class-" + std::to_string(class_code) + ".html";
}

std::string class_lesson_file(std::string_view page, int class_code) {
    constexpr std::string_view head = "<head>";
    // Matches only the plain lowercase tag without attributes, at its first occurrence.
    const std::size_t at = page.find(head);
    if (at == std::string_view::npos) return "";
    const std::size_t after = at + head.size();
    return std::string(page.substr(0, after)) + "\n<meta name=\"" + std::string(class_mark_name) +
           "\" content=\"" + std::to_string(class_code) + "\">" + std::string(page.substr(after));
}
