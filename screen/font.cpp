#include "screen/font.h"

#include "screen/display.h"

// The PSF1 file of the 8 × 14 font, built into the program by the build.
extern const unsigned char font_psf[];

namespace {
constexpr int psf1_header_size = 4;
}

const unsigned char* glyph_rows(unsigned char c) {
    return font_psf + psf1_header_size + c * cell_height;
}
