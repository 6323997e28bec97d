#pragma once

// The program's own screens around the lessons.
[[noreturn]] void main_menu();
void show_title_screen();
void animate_signal();
void show_closing_screen();
// Asks for the number of a variant before the title; 0, the book's problem, for an empty entry.
int ask_for_variant();
// Asks for the class code the teacher gave; 0, no class, for an empty entry. With `refused`
// the first asking already says that a code was wrong.
int ask_for_class_code(bool refused = false);
// Asks for the pupil's number in the class list, 1 to 99, until one is given.
int ask_for_pupil(int class_code, bool refused = false);
