#pragma once

#include "screen/display.h"
#include "screen/graphics.h"

#include <string>
#include <string_view>

// A description of the screen for those who cannot see it. The screens feed it what only the
// picture shows; a backend with a reader, such as a screen reader in a browser, shows it.

// A symbol drawn as graphics, stood for by one character in the text cell its anchor falls on,
// until text is printed into that cell or the screen is cleared.
void describe_symbol(world_point anchor, char32_t letter);
// A short note, such as which menu item is selected, until the next note or the next clear.
// An empty note removes it.
void describe_note(std::string_view note);

// A change to the line being typed: a character (code page 866) added, or, for 0, one erased.
// The display keeps them until the picture is next shown.
void describe_typing(char added);

// One text row (1-25) as UTF-8 with the described symbols in their cells, trailing blanks cut.
std::string described_row(const display& d, int row);
