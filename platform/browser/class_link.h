#pragma once

#include <string>
#include <string_view>

// The page's class link, #class=4821 or #class=4821&pupil=7, and the code shown beside the
// picture; the page's side is class.js.

struct class_link {
    bool given = false; // whether the address is a class link at all
    std::string code;   // as written in the address, to be checked
    bool pupil_given = false;
    std::string pupil;
};

class_link page_class_link();
// Whether the address changed to or from a class link since the last call.
bool page_class_link_changed();
// The title of the tab for the lesson starting now; `class_work` hides the «Вариант» button,
// which a class's pupil has no use for.
void page_lesson_started(std::string_view title, bool class_work);
// The code for the teacher beside the picture, for copying; empty hides it.
void page_show_result_code(std::string_view code);
