/*
 * Carries the class's data between the lesson and the page's `ballistics_class` object, through
 * small JavaScript bodies that the C++ functions below call. Text going out travels as a pointer
 * and a length, since a string_view need not end in a zero. Text coming in is written into a
 * buffer that the C++ side sizes beforehand. Nothing is kept here: each call asks the page afresh.
 */
#include "platform/browser/class_link.h"

#include <emscripten.h>

// Null and undefined both give -1, which keeps a missing part apart from an empty one, whose
// length is 0.
EM_JS(int, page_class_link_part, (int part, char* text, int size), {
    var value = ballistics_class.link()[part];
    if (value == null) return -1;
    return stringToUTF8(value, text, size);
});
EM_JS(int, page_file_mark, (const char* name, int name_size, char* text, int size), {
    var value = ballistics_class.file_mark(UTF8ToString(name, name_size));
    if (value == null) return -1;
    return stringToUTF8(value, text, size);
});
EM_JS(int, page_take_class_link_change, (), { return ballistics_class.take_change() ? 1 : 0; });
EM_JS(void, page_set_pupils_page, (int pupils), { ballistics_class.pupils_page(pupils != 0); });
EM_JS(void, page_class_started, (const char* title, int size, int class_code),
      { ballistics_class.started(UTF8ToString(title, size), class_code); });
EM_JS(int, page_source_size, (), { return lengthBytesUTF8(ballistics_source); });
EM_JS(void, page_source_text, (char* text, int size),
      { stringToUTF8(ballistics_source, text, size); });
EM_JS(void, page_class_code, (const char* code, int size),
      { ballistics_class.show_code(UTF8ToString(code, size)); });
EM_JS(int, page_pasted_size, (), { return lengthBytesUTF8(ballistics_class.pasted()); });
EM_JS(void, page_pasted_text, (char* text, int size),
      { stringToUTF8(ballistics_class.pasted(), text, size); });

namespace {

// A part of the page's class (0 the address's class code, 1 its pupil's number, 2 the code the
// «Класс» button gave, empty before the prompt), cut at a length no good one comes near; nothing
// when the page does not give it.
bool link_part(int part, std::string& text) {
    text.assign(64, '\0');
    // At most 63 bytes and a closing zero are written, and the zero is not counted: "4821" returns
    // 4, and the resize drops the rest.
    const int length = page_class_link_part(part, text.data(), int(text.size()));
    text.resize(std::size_t(length < 0 ? 0 : length));
    return length >= 0;
}

bool file_mark(std::string_view mark, std::string& text) {
    text.assign(64, '\0');
    const int length = page_file_mark(mark.data(), int(mark.size()), text.data(), int(text.size()));
    text.resize(std::size_t(length < 0 ? 0 : length));
    return length >= 0;
}

} // namespace

class_link page_class_link(std::string_view mark) {
    class_link link;
    std::string address_code;
    const bool in_file = file_mark(mark, link.code);
    const bool in_address = link_part(0, address_code);
    // The address's code is read into its own string, so that it cannot overwrite the file's: with
    // 4821 in the file and 17 in the address, 4821 stays.
    if (!in_file && in_address) link.code = address_code;
    link.by_button = !in_file && !in_address && link_part(2, link.code);
    link.given = in_file || in_address || link.by_button;
    link.pupil_given = (in_file || in_address) && link_part(1, link.pupil);
    return link;
}

bool page_is_class_file(std::string_view mark) {
    std::string code;
    return file_mark(mark, code);
}

void page_pupils_page(bool pupils) {
    page_set_pupils_page(pupils);
}

std::string page_source() {
    std::string text(std::size_t(page_source_size()) + 1, '\0');
    // The extra byte holds the closing zero, without which the last character would be cut off;
    // pop_back then removes it.
    page_source_text(text.data(), int(text.size()));
    text.pop_back();
    return text;
}

bool page_class_link_changed() {
    return page_take_class_link_change() != 0;
}

void page_lesson_started(std::string_view title, int class_code) {
    page_class_started(title.data(), int(title.size()), class_code);
}

void page_show_result_code(std::string_view code) {
    page_class_code(code.data(), int(code.size()));
}

std::string page_pasted_codes() {
    // Measured and copied by two calls, so the text must stay the same between them.
    std::string text(std::size_t(page_pasted_size()) + 1, '\0');
    page_pasted_text(text.data(), int(text.size()));
    text.pop_back();
    return text;
}
