#pragma once

#include "screen/display.h"

#include <string>

// The text on the screen as 25 lines of UTF-8, trailing blanks cut.
std::string text_dump(const display& d);
