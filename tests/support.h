#pragma once

#include "lessons/problem.h"
#include "platform/headless/headless_backend.h"
#include "screen/display.h"

#include <functional>
#include <string>
#include <string_view>

// Runs a procedure on a fresh display in graphics mode, with the keys of a headless script,
// until it returns or the script's time and `settle` seconds have run out. Returns whether the
// procedure returned by itself.
bool run_scripted(const std::function<void()>& procedure, std::string_view script,
                  double settle = 1);

// The virtual clock of the last scripted run, in seconds.
double virtual_time();

// The display's text shadow for one row (1-25) as UTF-8, trailing blanks cut.
std::string text_row(int row);

// Compares the picture with tests/golden/NAME.png pixel by pixel. A missing or different
// reference fails the test and leaves NAME-ACTUAL.png beside it to look at.
void expect_matches_golden(const std::string& name, const framebuffer& pixels);

// The colour of the pixel a world point falls on.
int colour_at(float x, float y);

// How many pixels of the screen have the colour.
int pixels_of_colour(int colour);

// Chooses the variant for one test and goes back to the book's problem afterwards.
struct with_variant {
    explicit with_variant(int variant) { choose_variant(variant); }
    ~with_variant() { choose_variant(0); }
};

// Runs a lesson screen as the main menu calls it, which leaves the foreground yellow.
void from_the_menu(void (*screen)());
