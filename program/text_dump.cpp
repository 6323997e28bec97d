/*
 * Joins the display's rows, numbered from 1, each ended by a newline.
 */
#include "program/text_dump.h"

#include "screen/text.h"

std::string text_dump(const display& d) {
    std::string out;
    for (int row = 1; row <= text_rows; ++row) out += text_row_utf8(d, row) + '\n';
    return out;
}
