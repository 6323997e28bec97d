#include "platform/printable.h"

#include "platform/cp866.h"

#include <cstdio>

namespace {

// Characters that would break the line, move the cursor or reach the terminal as a command, and
// the invisible format characters, which turn the text around (direction marks and overrides)
// or hide in it unseen (zero-width spaces and joiners, the byte order mark, tags).
bool must_escape(char32_t c) {
    static constexpr struct {
        char32_t first, last;
    } ranges[] = {
        {0x00, 0x1F},       {0x7F, 0x9F},       {0xAD, 0xAD},       {0x600, 0x605},
        {0x61C, 0x61C},     {0x6DD, 0x6DD},     {0x70F, 0x70F},     {0x890, 0x891},
        {0x8E2, 0x8E2},     {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
        {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},
        {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
        {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
    };
    for (const auto& range : ranges)
        if (c >= range.first && c <= range.last) return true;
    return false;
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
    std::snprintf(out, sizeof out,
                  c < 0x80      ? "\\x%02x"
                  : c < 0x10000 ? "\\u%04x"
                                : "\\U%08x",
                  unsigned(c));
    return out;
}

} // namespace

std::string printable(std::string_view text, std::size_t longest) {
    // Nothing at all would vanish from the message.
    if (text.empty()) return "\"\"";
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

std::string quoted(std::string_view text, std::size_t longest) {
    // Empty text is shown as "" already.
    return text.empty() ? printable(text) : '"' + printable(text, longest) + '"';
}
