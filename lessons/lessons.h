#pragma once

// The four lesson screens of the main menu. Each draws its screen, reads its keys and returns
// with its picture still on the screen.
void run_demonstration();
void run_brief_statement();
void show_full_statement();
void show_solution();
