#include "program/text_dump.h"

#include "platform/cp866.h"

std::string text_dump(const display& d) {
    std::string out;
    for (const auto& row : d.text) {
        std::string line;
        for (const unsigned char c : row) append_utf8(line, c == 0 ? U' ' : unicode_from_cp866(c));
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        out += '\n';
    }
    return out;
}
