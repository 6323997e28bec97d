#include "platform/printable.h"

#include "platform/cp866.h"

#include <cstdio>

namespace {

// Characters that would break the line, move the cursor, reach the terminal as a command or
// turn the text around.
bool must_escape(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x200E && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

std::string escape(char32_t c) {
    switch (c) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        break;
    }
    char out[16];
    std::snprintf(out, sizeof out, c < 0x80 ? "\\x%02x" : "\\u%04x", unsigned(c));
    return out;
}

} // namespace

std::string printable(std::string_view text, std::size_t longest) {
    std::string out;
    std::size_t shown = 0; // columns, an escape counting as wide as it is written
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t c = next_utf8(text, pos);
        const std::string_view bytes = text.substr(start, pos - start);
        std::string piece;
        std::size_t width = 1;
        if (c == U'\uFFFD' && bytes != "\xEF\xBF\xBD") {
            // Not UTF-8: the first byte shown by its value, the reading going on after it.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x",
                          unsigned(static_cast<unsigned char>(text[start])));
            piece = hex;
            width = piece.size();
            pos = start + 1;
        } else if (must_escape(c)) {
            piece = escape(c);
            width = piece.size();
        } else {
            piece = bytes;
        }
        if (shown + width > longest) return out + "…";
        out += piece;
        shown += width;
    }
    return out;
}
