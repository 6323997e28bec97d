/*
 * Serves the class side of the teacher's tools: it checks a typed class code or pupil number,
 * packs a pupil's work into a result code, and lists the answers by pupil. Rejected input comes
 * back as an empty optional.
 */
#include "teacher/class_code.h"

#include "lessons/class_variants.h"
#include "teacher/csv.h"
#include "teacher/result_code.h"

#include <cmath>

std::optional<int> parse_class_code(std::string_view text) {
    const auto n = whole_number(text, last_class_code);
    if (!n || *n < first_class_code || *n > last_class_code) return std::nullopt;
    return n;
}

std::optional<int> parse_pupil_number(std::string_view text) {
    const auto n = whole_number(text, last_pupil);
    if (!n || *n < 1 || *n > last_pupil) return std::nullopt;
    return n;
}

std::string result_code_for(const class_work& work, double now) {
    pupil_result r;
    r.pupil = work.pupil;
    r.hit = work.hit;
    r.shots = work.shots;
    r.first_speed = work.first_speed;
    r.solution_seen = work.solution_seen;
    // A negative start leaves minutes at its default. Otherwise whole minutes are counted, rounded
    // down: started at 100 and hit at 499 gives 399 / 60, so 6, however late the clock is now.
    if (work.started >= 0)
        r.minutes = int(std::floor(((work.hit ? work.hit_at : now) - work.started) / 60));
    return encode_result(work.class_code, r);
}

std::string class_answer_key(int class_code, variant_range pupils, key_format format) {
    std::string text = (format == key_format::csv ? "№" + std::string(1, csv_separator) : "  №  ") +
                       answer_key_heading(format);
    for (int pupil = pupils.first; pupil <= pupils.last; ++pupil) {
        const std::string number = std::to_string(pupil);
        const std::string line =
            answer_key_line(make_answer_key_row(class_variant(class_code, pupil)), format);
        // Pads the number to three places to line up with the five-character heading; a number
        // over three digits would wrap the unsigned subtraction.
        text += format == key_format::csv
                    ? number + csv_separator + line
                    : std::string(3 - number.size(), ' ') + number + "  " + line;
    }
    return text;
}
