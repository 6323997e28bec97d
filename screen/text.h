#pragma once

#include <string>
#include <string_view>

struct display;

void set_text_colour(int colour);
void locate(int row, int column);
// Texts are UTF-8 here and code page 866 on the screen.
void print_text(std::string_view s);
void print_line(std::string_view s);
// The cells a UTF-8 text takes on the screen, one a character.
int text_cells(std::string_view s);
// A picture such as "##.##": the value rounded to its decimals, right-aligned in its width,
// with "%" in front of a value too wide for it.
void print_formatted(std::string_view picture, float v);

// Prints code page 866 bytes as they are, for text that came from the keyboard.
void print_cp866(std::string_view bytes);
// The text a picture gives for v.
std::string format_number(std::string_view picture, float v);
// The number that text shows: v rounded to the picture's decimals, halves away from zero.
double picture_value(std::string_view picture, float v);

// One row (1-25) of the text on the screen as UTF-8, trailing blanks cut. With `with_symbols`,
// a cell where a symbol was drawn holds the character it was described by.
std::string text_row_utf8(const display& d, int row, bool with_symbols = false);
