#pragma once

#include "screen/graphics.h"

// The hill, the plain, the cannon and the target that the demonstration and the brief
// statement both show, drawn for the chosen problem (the flight is in lessons/problem.h).

// The hill top, the hill face and the plain, as green lines that the ground fill stops at.
void draw_hill_and_plain();
// The magenta disc of the cannon, half above and half below the hill top.
void draw_cannon();
// The target box with its left edge at x = left; colour 0 erases it.
void fill_target(float left, int colour);
// The target where it stands before a shot, at the problem's distance from the cannon.
void draw_target_at_start();
