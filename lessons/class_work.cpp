/*
 * Holds a single work record that the lesson screens fill in as events happen and that the code
 * maker later reads. Starting work wipes the record and the last code; while the class code is 0,
 * the notes and the printing do nothing. The first hit freezes the record.
 */
#include "lessons/class_work.h"

#include "lessons/class_variants.h"
#include "lessons/problem.h"
#include "screen/clock.h"
#include "screen/text.h"

#include <cmath>

namespace {

class_work work;
result_code_maker maker = nullptr;
std::string shown;

} // namespace

void start_class_work(int class_code, int pupil) {
    work = {};
    shown.clear();
    if (class_code == 0) return;
    work.class_code = class_code;
    work.pupil = pupil;
    choose_variant(class_variant(class_code, pupil));
}

const class_work& current_class_work() {
    return work;
}

std::string pupil_caption(int class_code, int pupil) {
    return "№ " + std::to_string(pupil) + " · вариант " +
           std::to_string(class_variant(class_code, pupil));
}

std::string statement_caption() {
    if (work.class_code) return pupil_caption(work.class_code, work.pupil);
    const problem& p = current_problem();
    return p.variant ? variant_caption(p) : "";
}

void note_brief_statement_shown() {
    if (work.class_code && work.started < 0) work.started = clock_seconds();
}

// Must run before note_hit for the same shot, or the hitting shot goes uncounted.
void note_trial_shot(float speed) {
    if (!work.class_code || work.hit) return;
    ++work.shots;
    // Tests presence, not value, so a first speed of 0 is kept. Rounding matters: 0.29 as a float
    // times 100 falls just below 29.
    if (!work.first_speed) work.first_speed = int(std::lround(double(speed) * 100));
}

void note_hit() {
    if (!work.class_code || work.hit) return;
    work.hit = true;
    work.hit_at = clock_seconds();
}

void note_solution_shown() {
    if (work.class_code && !work.hit) work.solution_seen = true;
}

void set_result_code_maker(result_code_maker m) {
    maker = m;
}

void print_result_code(int row) {
    if (!work.class_code || !maker) return;
    // Made anew on each call, so the clock reading passed on differs between printings.
    shown = maker(work, clock_seconds());
    const std::string line = "Код для учителя: " + shown;
    // 29 characters, in the middle of the 80 columns.
    locate(row, 27);
    print_line(line);
}

const std::string& shown_result_code() {
    return shown;
}
