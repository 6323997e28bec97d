#pragma once

#include <string>
#include <string_view>

// The page's class: the mark of a class's lesson file, the class link (#class=4821 or
// #class=4821&pupil=7) or the «Класс» button; and the code shown beside the picture. The page's
// side is class.js.

struct class_link {
    bool given = false; // whether the page is a class's at all
    // The class code as the file's mark or the address writes it, to be checked; empty when the
    // «Класс» button asked for it.
    std::string code;
    bool by_button = false; // the «Класс» button, not the page's file or address, gave the class
    bool pupil_given = false;
    std::string pupil;
};

// The page's class; `mark` names the lesson file's mark of it, <meta name="MARK" content="4821">,
// which goes before the address.
class_link page_class_link(std::string_view mark);
// Whether the page is a class's lesson file.
bool page_is_class_file(std::string_view mark);
// Whether the address changed to or from a class link, or the «Класс» button was pressed, since
// the last call.
bool page_class_link_changed();
// A pupil's page shows none of the teacher's tools and no «Вариант» or «Класс», from the prompt
// for their number on.
void page_pupils_page(bool pupils);
// The title of the tab for the lesson starting now, and the class it runs for, 0 for none: the
// class the «Класс» button asked for is kept for the next pupil.
void page_lesson_started(std::string_view title, int class_code);
// The page's own text as it came, of which a class's lesson file is made.
std::string page_source();
// The code for the teacher beside the picture, for copying; empty hides it.
void page_show_result_code(std::string_view code);
// The text pasted into the «Проверить коды» dialog.
std::string page_pasted_codes();
