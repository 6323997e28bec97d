#pragma once

#include <string>
#include <string_view>

// The code page 866 byte for a Unicode character, or -1 where the code page has none.
int cp866_from_unicode(char32_t c);
// The Unicode character a code page 866 byte shows; the two arrow glyphs come out as arrows.
char32_t unicode_from_cp866(unsigned char c);

// Decodes UTF-8 one character at a time: the character at `pos`, moving `pos` past it.
// Returns U+FFFD for a malformed sequence, an overlong form or a surrogate.
char32_t next_utf8(std::string_view s, std::size_t& pos);
void append_utf8(std::string& out, char32_t c);

// Source texts are UTF-8; the screen speaks code page 866. Characters it lacks become "?".
std::string to_cp866(std::string_view utf8);
