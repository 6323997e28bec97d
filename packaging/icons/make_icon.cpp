// Draws an icon from a pixel map: one text line a row, one character a pixel, '.' for a
// transparent pixel and a hexadecimal digit for an EGA colour. Each pixel becomes a square of
// SCALE × SCALE, so the larger sizes keep the hard edges of the small ones.
#include "platform/palette.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The palette index right after the sixteen colours 0 to 15, so a map pixel can go into the PNG
// unchanged.
constexpr png_byte transparent = 16;

bool read_map(const char* path, std::vector<std::vector<png_byte>>& rows) {
    std::ifstream in(path);
    if (!in) {
        std::perror(path);
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        std::vector<png_byte> row;
        for (const char c : line) {
            if (c == '.') {
                row.push_back(transparent);
            } else if (c >= '0' && c <= '9') {
                row.push_back(png_byte(c - '0'));
            } else if (c >= 'a' && c <= 'f') {
                // Lower case only: 'c' gives 12, while 'C' ends in the error below.
                row.push_back(png_byte(c - 'a' + 10));
            } else {
                std::fprintf(stderr, "make_icon: %s: '%c' is neither '.' nor a colour\n", path, c);
                return false;
            }
        }
        rows.push_back(std::move(row));
    }
    // The row count is known only after the whole map is read. A blank line counts as an empty
    // row, so it fails this check too.
    for (const auto& row : rows) {
        if (row.size() != rows.size()) {
            std::fprintf(stderr, "make_icon: %s is not square\n", path);
            return false;
        }
    }
    // With no rows the loop above checks nothing, so an empty map needs its own test.
    if (rows.empty()) {
        std::fprintf(stderr, "make_icon: %s is empty\n", path);
        return false;
    }
    return true;
}

bool write_icon(const char* path, const std::vector<std::vector<png_byte>>& rows, int scale) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        std::perror(path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // Info stays null if either structure could not be made, so one test covers both failures.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        std::fputs("make_icon: out of memory\n", stderr);
        return false;
    }
    // An error inside libpng jumps back here, so this branch cleans up for every png call below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::fprintf(stderr, "make_icon: cannot write %s\n", path);
        return false;
    }
    const int size = int(rows.size()) * scale;
    png_init_io(png, file);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[17] = {};
    png_byte alpha[17];
    for (int i = 0; i < 16; ++i) {
        // Each entry holds red, green and blue from the high byte down, and the casts keep the low
        // eight bits: 0xAA5500 splits into AA, 55 and 00.
        colours[i] = {png_byte(ega_palette[i] >> 16), png_byte(ega_palette[i] >> 8),
                      png_byte(ega_palette[i])};
        alpha[i] = 255;
    }
    alpha[transparent] = 0;
    png_set_PLTE(png, info, colours, 17);
    png_set_tRNS(png, info, alpha, 17, nullptr);
    png_write_info(png, info);
    std::vector<png_byte> line(size);
    for (const auto& row : rows) {
        // Integer division repeats each map pixel: at scale 3, x of 0 to 2 reads pixel 0 and 3 to
        // 5 reads pixel 1. The finished line is then written scale times.
        for (int x = 0; x < size; ++x) line[x] = row[x / scale];
        for (int i = 0; i < scale; ++i) png_write_row(png, line.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a full disk may show up only here.
    if (std::fclose(file) != 0) {
        std::perror(path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is refused along with zero and negative scales.
    if (argc != 4 || std::atoi(argv[2]) < 1) {
        std::fputs("usage: make_icon MAP SCALE OUTPUT.png\n", stderr);
        return 2;
    }
    std::vector<std::vector<png_byte>> rows;
    if (!read_map(argv[1], rows)) return 1;
    if (!write_icon(argv[3], rows, std::atoi(argv[2]))) {
        // A failed write can leave a partial PNG, which must not pass for a finished icon.
        std::remove(argv[3]);
        return 1;
    }
    return 0;
}
