#include "platform/browser/lms_link.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdio>

// The page's side is in lms.js, as `ballistics_lms`.

EM_JS(int, page_lms_connect, (), { return ballistics_lms.connect() ? 1 : 0; });
EM_JS(int, page_lms_student_id, (char* id, int size),
      { return stringToUTF8(ballistics_lms.student_id(), id, size); });
EM_JS(int, page_lms_stored_variant, (), { return ballistics_lms.stored_variant(); });
EM_JS(void, page_lms_begin, (int variant, const char* answer, int size),
      { ballistics_lms.begin(variant, UTF8ToString(answer, size)); });
EM_JS(void, page_lms_trial_shot, (const char* speed, int hit),
      { ballistics_lms.shot(UTF8ToString(speed), hit != 0); });
EM_JS(void, page_lms_finish, (), { ballistics_lms.finish(); });

bool lms_connect() {
    return page_lms_connect() != 0;
}

std::string lms_student_id() {
    // A SCORM 1.2 id is at most 255 characters; the page cuts a longer one at a whole character.
    std::string id(1024, '\0');
    id.resize(std::size_t(page_lms_student_id(id.data(), int(id.size()))));
    return id;
}

int lms_stored_variant() {
    return page_lms_stored_variant();
}

void lms_begin(int variant, std::string_view answer) {
    page_lms_begin(variant, answer.data(), int(answer.size()));
}

void lms_trial_shot(float speed, bool hit) {
    // An accepted entry has at most five characters, so six significant digits give it back as
    // typed, less the blanks and a second point: "10.5." flew at 10.5, blanks at 0.
    char text[16];
    std::snprintf(text, sizeof text, "%g", double(speed));
    page_lms_trial_shot(text, hit);
}

void lms_finish() {
    page_lms_finish();
}
