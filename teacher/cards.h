#pragma once

#include "teacher/variant_range.h"

#include <string>
#include <string_view>

// One printable HTML page: a card per variant with the whole statement and its numbers, four to
// an A4 sheet with cut lines between them, and the answer key on sheets of its own after them.
// Self-contained: no scripts, no fonts or pictures from elsewhere.
std::string cards_page(variant_range range);
// The same for a class's pupils 1..99 by their numbers: each card headed «№ 7 · вариант 58»,
// the key by pupils' numbers.
std::string class_cards_page(int class_code, variant_range pupils);

// Text made safe to put between HTML tags or in an attribute.
std::string html_escaped(std::string_view text);
