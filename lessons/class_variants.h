#pragma once

#include <array>

// A class's own assignment of variants: the teacher picks a class code, and each pupil's number
// in the class list (1 to 99) gives them a variant of their own through a permutation of 1..99
// that the code fixes. Another code gives another permutation. The rule is fixed for good, as
// the table of variants is: a class's printed key stays right in every later version.
//
// The permutation of code c: a splitmix64 generator whose state starts at c; the numbers
// 1..99 in order, shuffled by Fisher and Yates from the last place down: for i from 98 to 1,
// swap places i and (next value mod (i + 1)). Pupil n gets the number in place n - 1.

inline constexpr int first_class_code = 1000;
inline constexpr int last_class_code = 999999;
inline constexpr int last_pupil = 99;

// The variants of pupils 1..99 (in places 0..98) for the class code.
std::array<int, last_pupil> class_variants(int class_code);

// The variant of pupil 1..99 in the class.
int class_variant(int class_code, int pupil);
