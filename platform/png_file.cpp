/*
 * Encodes pictures as PNG through libpng, either as a framebuffer with a 4-bit palette or as
 * 32-bit pixels reduced to RGB. Each form hands a header callback and a row callback to one shared
 * writer, which owns libpng's structures and turns its errors into a message. The overloads that
 * take a path run the stream versions inside an atomic file write; the stream versions flush the
 * file but leave closing it to their caller.
 */
#include "platform/png_file.h"

#include "platform/atomic_file.h"
#include "platform/palette.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// libpng would print its own line on stderr; the caller reports the failure instead.
void quiet_error(png_structp png, png_const_charp) {
    // libpng requires that an error handler not return; this jumps back to the setjmp in
    // write_image.
    png_longjmp(png, 1);
}
void quiet_warning(png_structp, png_const_charp) {}

// Everything around an image's rows: libpng's set-up and errors, the end and the flush.
// `header` describes the image, `row` gives row y of its h rows in that form.
bool write_image(std::FILE* file, const std::function<void(png_structp, png_infop)>& header, int h,
                 const std::function<png_const_bytep(int)>& row, std::string& error) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // `info` is null if either structure could not be made, so one test covers both.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    // Cleared so that a nonzero errno after a jump comes from this write and not from some earlier
    // call.
    errno = 0;
    // Errors in `header`, `row` or libpng's calls below land here. The jump runs no destructors,
    // so the callbacks must not hold objects that need one while they call libpng.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        // A write that failed has left its reason; anything else is libpng's own trouble.
        error = errno ? std::strerror(errno) : "cannot write the PNG";
        return false;
    }
    png_init_io(png, file);
    // The callback must call png_write_info itself, before any row goes out.
    header(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, row(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Output is buffered by stdio, so a full disk may show only at the flush.
    if (std::fflush(file) != 0 || std::ferror(file)) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

bool write_png(std::FILE* file, const framebuffer& pixels, std::string& error) {
    const auto header = [](png_structp png, png_infop info) {
        png_set_IHDR(png, info, screen_width, screen_height, 4, PNG_COLOR_TYPE_PALETTE,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_color colours[16];
        // The casts keep the low eight bits: 0xAA5500 becomes AA, 55, 00.
        for (int i = 0; i < 16; ++i)
            colours[i] = {png_byte(ega_palette[i] >> 16), png_byte(ega_palette[i] >> 8),
                          png_byte(ega_palette[i])};
        png_set_PLTE(png, info, colours, 16);
        png_write_info(png, info);
        // The framebuffer holds one colour index per byte; libpng packs two into each, so a row of
        // 640 pixels becomes 320 bytes before compression.
        png_set_packing(png);
    };
    const auto row = [&](int y) { return &pixels[std::size_t(y) * screen_width]; };
    return write_image(file, header, screen_height, row, error);
}

bool write_png(const std::string& path, const framebuffer& pixels, std::string& error) {
    return write_file_atomically(
               path, existing_file::replace,
               [&](std::FILE* file, std::string& why) { return write_png(file, pixels, why); },
               error) == write_outcome::written;
}

bool write_png_rgb(std::FILE* file, const std::uint32_t* pixels, int w, int h, std::string& error) {
    const auto header = [&](png_structp png, png_infop info) {
        png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
    };
    // One row's buffer serves the whole picture, since libpng is done with a row when
    // png_write_row returns. It lives outside the callbacks, so a jump does not skip its
    // destructor.
    std::vector<png_byte> bytes(std::size_t(w) * 3);
    const auto row = [&](int y) {
        const std::uint32_t* line = pixels + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x) {
            bytes[std::size_t(x) * 3] = png_byte(line[x] >> 16);
            bytes[std::size_t(x) * 3 + 1] = png_byte(line[x] >> 8);
            bytes[std::size_t(x) * 3 + 2] = png_byte(line[x]);
        }
        return static_cast<png_const_bytep>(bytes.data());
    };
    return write_image(file, header, h, row, error);
}

bool write_png_rgb(const std::string& path, const std::uint32_t* pixels, int w, int h,
                   std::string& error) {
    return write_file_atomically(
               path, existing_file::replace,
               [&](std::FILE* file, std::string& why) {
                   return write_png_rgb(file, pixels, w, h, why);
               },
               error) == write_outcome::written;
}
