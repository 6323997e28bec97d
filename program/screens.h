#pragma once

// The program's own screens around the lessons.
[[noreturn]] void main_menu();
void show_title_screen();
void animate_signal();
void show_closing_screen();
// Asks for the number of a variant before the title; 0, the book's problem, for an empty entry.
int ask_for_variant();
