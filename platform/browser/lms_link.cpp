#include "platform/browser/lms_link.h"

#include "teacher/lms_record.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdio>
#include <ctime>
#include <memory>

// The page's side is in lms.js, as `ballistics_lms`.

EM_JS(int, page_lms_connect, (), { return ballistics_lms.connect() ? 1 : 0; });
EM_JS(int, page_lms_start, (const char* what, char* text, int size),
      { return stringToUTF8(ballistics_lms.start(UTF8ToString(what)), text, size); });
EM_JS(int, page_lms_student_id, (char* id, int size),
      { return stringToUTF8(ballistics_lms.student_id(), id, size); });
EM_JS(int, page_lms_set, (const char* element, const char* value),
      { return ballistics_lms.set(UTF8ToString(element), UTF8ToString(value)); });
EM_JS(int, page_lms_commit, (), { return ballistics_lms.commit(); });
EM_JS(int, page_lms_end, (), { return ballistics_lms.finish(); });
EM_JS(int, page_lms_get, (const char* element, char* text, int size),
      { return stringToUTF8(ballistics_lms.get(UTF8ToString(element)), text, size); });
EM_JS(void, page_lms_tell, (const char* what, int code),
      { ballistics_lms.tell(UTF8ToString(what), code); });
EM_JS(void, page_lms_show_caption, (int variant), { ballistics_lms.show_caption(variant); });
EM_JS(void, page_lms_show_end, (int stored), { ballistics_lms.show_end(stored != 0); });
EM_JS(void, page_lms_save_after_frame, (), { ballistics_lms.save_after_frame(); });

namespace {

std::string page_text(int (*read)(const char*, char*, int), const char* what) {
    // suspend_data holds at most 4096 characters, every other answer far fewer.
    std::string text(4096 * 4 + 1, '\0');
    text.resize(std::size_t(read(what, text.data(), int(text.size()))));
    return text;
}

class page_runtime final : public lms_runtime {
  public:
    int set(const std::string& element, const std::string& value) override {
        return page_lms_set(element.c_str(), value.c_str());
    }
    int commit() override { return page_lms_commit(); }
    int finish() override { return page_lms_end(); }
    std::string get(const std::string& element) override {
        return page_text(page_lms_get, element.c_str());
    }
    void tell(const std::string& what, int code) override { page_lms_tell(what.c_str(), code); }
};

page_runtime runtime;
std::unique_ptr<lms_record> record;
// The session's time in the page's milliseconds, the clock that steady_clock reads too; without
// steady_clock the page carries none of the C++ library's system errors that its failure throws.
const double session_start = emscripten_get_now();
bool idle = false, save_asked = false;

double session_seconds() {
    return (emscripten_get_now() - session_start) / 1000;
}

void end_session() {
    if (!record || record->finished()) return;
    page_lms_show_end(record->finish(lms_timespan(long(session_seconds()))));
}

std::string time_of_day() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // strftime is 7 KB of the page's script in Debian 12's emscripten, which has it in
    // JavaScript. Room for any int, which the compiler cannot tell a time of day stays within.
    char text[40];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

} // namespace

// The page's frame has been painted while the program waits for a key: the platform's turn.
// A pupil who has passed and whose result the platform holds has nothing more to add, and the
// session ends there, so that its time reaches a platform (Moodle's) that takes the time only
// at the end, which a closing tab cannot give it.
extern "C" EMSCRIPTEN_KEEPALIVE void ballistics_lms_save() {
    save_asked = false;
    if (!record || !idle || record->finished()) return;
    record->save();
    if (record->passed_and_held()) end_session();
}

// The page is going away: the last chance.
extern "C" EMSCRIPTEN_KEEPALIVE void ballistics_lms_leave() {
    end_session();
}

bool lms_connect() {
    if (!page_lms_connect()) return false;
    lms_start start;
    start.status = page_text(page_lms_start, "status");
    start.mode = page_text(page_lms_start, "mode");
    start.credit = page_text(page_lms_start, "credit");
    start.suspend_data = page_text(page_lms_start, "suspend");
    start.count = page_text(page_lms_start, "count");
    record = std::make_unique<lms_record>(runtime, start);
    return true;
}

std::string lms_student_id() {
    // A SCORM 1.2 id is at most 255 characters; the page cuts a longer one at a whole character.
    std::string id(1024, '\0');
    id.resize(std::size_t(page_lms_student_id(id.data(), int(id.size()))));
    return id;
}

int lms_stored_variant() {
    return record ? record->stored_variant() : 0;
}

void lms_begin(int variant, std::string_view answer) {
    if (!record || record->finished()) return;
    static bool shown = false;
    if (!shown) page_lms_show_caption(variant);
    shown = true;
    record->begin(variant, std::string(answer));
}

void lms_trial_shot(float speed, bool hit) {
    if (!record) return;
    // An accepted entry has at most five characters, so six significant digits give it back as
    // typed, less the blanks and a second point: "10.5." flew at 10.5, blanks at 0.
    char text[16];
    std::snprintf(text, sizeof text, "%g", double(speed));
    record->shot(text, hit, time_of_day());
}

void lms_idle() {
    idle = true;
    if (!record || record->finished() || save_asked) return;
    if (!record->save_due(session_seconds())) return;
    save_asked = true;
    page_lms_save_after_frame();
}

void lms_busy() {
    idle = false;
}

void lms_finish() {
    end_session();
}
