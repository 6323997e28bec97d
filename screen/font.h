#pragma once

// The fourteen rows of a code page 866 character's glyph, top first, leftmost pixel in the top bit.
const unsigned char* glyph_rows(unsigned char c);
