/*
 * Turns a file's raw bytes into UTF-8, picking the decoder by the byte order mark alone; bytes
 * without a UTF-16 mark are passed on as they stand, with no check that they are valid UTF-8.
 */
#include "teacher/pasted_text.h"

#include "platform/cp866.h"

namespace {

std::string from_utf16(std::string_view bytes, bool big_endian) {
    std::string text;
    text.reserve(bytes.size() / 2 * 3 / 2);
    const auto unit = [&](std::size_t at) {
        const auto byte = [&](std::size_t i) {
            return char32_t(static_cast<unsigned char>(bytes[i]));
        };
        return big_endian ? byte(at) << 8 | byte(at + 1) : byte(at + 1) << 8 | byte(at);
    };
    // An odd last byte is half a character, and is dropped.
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        char32_t c = unit(at);
        // Needs both bytes of the next unit; a high surrogate at the very end stays lone.
        if (c >= 0xD800 && c <= 0xDBFF && at + 3 < bytes.size()) {
            const char32_t low = unit(at + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
            }
        }
        append_utf8(text, c >= 0xD800 && c <= 0xDFFF ? U'\uFFFD' : c);
    }
    return text;
}

} // namespace

std::optional<std::string> pasted_text(std::string_view bytes, std::string& error) {
    std::string text;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        text = from_utf16(bytes.substr(2), bytes[0] == '\xFE');
    else
        text = bytes.substr(bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0);
    // Searched after the conversion, since plain Latin letters in UTF-16 have a zero byte each.
    if (text.find('\0') != std::string::npos) {
        error = "not plain text (it holds NUL bytes): save the chat as a .txt file, UTF-8 or "
                "UTF-16";
        return std::nullopt;
    }
    return text;
}
