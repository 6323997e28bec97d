#include "platform/browser/class_link.h"

#include <emscripten.h>

// The part's length in UTF-8, and the part itself where it fits in `size` bytes.
EM_JS(int, page_class_link_part, (int part, char* text, int size), {
    var value = ballistics_class.link()[part];
    if (value == null) return -1;
    var length = lengthBytesUTF8(value);
    if (length < size) stringToUTF8(value, text, size);
    return length;
});
EM_JS(int, page_take_class_link_change, (), { return ballistics_class.take_change() ? 1 : 0; });
EM_JS(void, page_class_started, (const char* title, int size, int class_work),
      { ballistics_class.started(UTF8ToString(title, size), class_work != 0); });
EM_JS(void, page_class_code, (const char* code, int size),
      { ballistics_class.show_code(UTF8ToString(code, size)); });

namespace {

// A part of the address (0 the class code, 1 the pupil's number), whole, to be checked as the
// command line's value is: leading zeros and all. One longer than any good one comes near is
// refused as it stands, not cut into a good one. Nothing when the address does not give it.
constexpr int longest_part = 1024;

bool link_part(int part, std::string& text) {
    text.assign(longest_part + 1, '\0');
    const int length = page_class_link_part(part, text.data(), int(text.size()));
    if (length < 0) return false;
    // Past the bound, a mark that is no number stands for it.
    if (length > longest_part)
        text = "…";
    else
        text.resize(std::size_t(length));
    return true;
}

} // namespace

class_link page_class_link() {
    class_link link;
    link.given = link_part(0, link.code);
    link.pupil_given = link.given && link_part(1, link.pupil);
    return link;
}

bool page_class_link_changed() {
    return page_take_class_link_change() != 0;
}

void page_lesson_started(std::string_view title, bool class_work) {
    page_class_started(title.data(), int(title.size()), class_work);
}

void page_show_result_code(std::string_view code) {
    page_class_code(code.data(), int(code.size()));
}
