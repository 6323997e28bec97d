#pragma once

#include <optional>
#include <string>

// A pupil's work for a class: who they are (the class code and their number in the class list,
// which give their variant) and what they did, from which the code for the teacher is made.
struct class_work {
    int class_code = 0; // 0 when the lesson runs for no class
    int pupil = 0;
    // The trial shots fired up to and with the first hit, or all of them without one.
    int shots = 0;
    bool hit = false;
    // The first shot's speed, in 0.01 m/s.
    std::optional<int> first_speed;
    // The clock when the brief statement first showed, and at the first hit; -1 before.
    double started = -1;
    double hit_at = -1;
    // The solution screen, which gives the answer, was shown before the first hit.
    bool solution_seen = false;
};

// Starts the work of pupil 1..99 afresh, with the variant the class gives them; a class code of
// 0 ends it, and the variant is left to the caller.
void start_class_work(int class_code, int pupil);
const class_work& current_class_work();

// "№ 7 · вариант 58": how the screens and titles name a pupil's work.
std::string pupil_caption(int class_code, int pupil);
// What the statement screens name: the pupil's work for a class, else "вариант 17", else
// nothing for the book's problem.
std::string statement_caption();

// What the brief statement and the trial shot tell of the pupil's work.
void note_brief_statement_shown();
void note_trial_shot(float speed);
void note_hit();
void note_solution_shown();

// The program's maker of the code, given the work and the clock: the lessons know nothing of
// the code's form, only where it shows.
using result_code_maker = std::string (*)(const class_work& work, double now);
void set_result_code_maker(result_code_maker maker);

// Prints "Код для учителя: " and the code in the middle of the row, for a class's pupil.
void print_result_code(int row);
// The code last printed since the work started, for a page that shows it beside the picture.
const std::string& shown_result_code();
