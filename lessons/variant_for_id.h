#pragma once

#include <string_view>

// The variant (1-99) a pupil gets from the id a learning platform gives them, the same on every
// visit and on the teacher's list: blanks (spaces, tabs) around the id are dropped, the rest is
// hashed as UTF-8 bytes with 32-bit FNV-1a, and the variant is 1 + hash mod 99.
int variant_for_id(std::string_view id);
