#pragma once

// The program's own screens around the lessons.
[[noreturn]] void main_menu();
void show_title_screen();
void animate_signal();
void show_closing_screen();
