/*
 * Pins down how a class code deals the 99 variants out to its pupils. The first test compares
 * whole assignments with literal tables, checks the single lookup class_variant against the same
 * tables, and makes sure that no variant is repeated or left out. The second compares each of
 * several codes with the next one up and limits how many pupils keep their variant.
 */
#include "lessons/class_variants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

// The assignment is fixed for good: a class's printed key must stay right in later versions, so
// these are literal values, not values worked out again by the same code.
TEST(class_variants, are_the_fixed_permutations_of_their_codes) {
    // A pupil's number less one is the index into the row: in class 1000 pupil 1 has variant 25
    // and pupil 99 has variant 32. The codes include 1000 and 999999, the two ends of the
    // permitted range.
    const struct {
        int code;
        std::array<int, 99> variants;
    } cases[] = {
        {1000, {25, 81, 79, 37, 14, 64, 18, 56, 39, 13, 71, 36, 41, 38, 23, 50, 4,  42, 26, 85,
                10, 70, 72, 6,  91, 83, 44, 87, 33, 16, 55, 20, 78, 22, 86, 67, 12, 92, 74, 97,
                66, 58, 17, 30, 68, 54, 53, 73, 31, 96, 9,  48, 29, 19, 60, 94, 35, 84, 21, 62,
                5,  63, 34, 15, 88, 43, 61, 46, 51, 75, 80, 93, 95, 82, 77, 65, 3,  2,  90, 49,
                76, 27, 11, 28, 69, 98, 47, 1,  59, 52, 89, 8,  57, 45, 99, 40, 7,  24, 32}},
        {4821, {26, 6,  64, 89, 76, 53, 88, 96, 82, 28, 56, 22, 49, 5,  62, 48, 38, 95, 2,  51,
                72, 52, 3,  81, 78, 4,  39, 70, 11, 85, 98, 23, 40, 58, 71, 27, 93, 12, 97, 55,
                42, 74, 31, 91, 61, 47, 77, 83, 68, 19, 14, 99, 15, 69, 16, 37, 57, 45, 92, 33,
                13, 46, 36, 32, 65, 30, 17, 67, 75, 35, 44, 84, 25, 29, 80, 94, 90, 79, 63, 86,
                60, 59, 50, 54, 1,  18, 20, 43, 7,  41, 10, 24, 9,  34, 73, 66, 8,  21, 87}},
        {999999, {30, 46, 63, 97, 93, 67, 68, 55, 53, 27, 87, 24, 82, 80, 54, 32, 23, 3,  69, 57,
                  49, 33, 44, 94, 38, 64, 86, 90, 42, 88, 91, 43, 60, 11, 62, 29, 16, 71, 48, 41,
                  18, 12, 50, 74, 85, 52, 78, 70, 73, 4,  19, 6,  8,  13, 36, 7,  5,  51, 1,  10,
                  47, 58, 99, 77, 28, 20, 59, 17, 81, 72, 83, 31, 2,  39, 25, 76, 84, 65, 14, 34,
                  26, 89, 79, 45, 37, 95, 66, 15, 92, 61, 40, 75, 21, 22, 96, 9,  98, 35, 56}},
        {123456, {46, 54, 88, 30, 35, 14, 20, 66, 26, 43, 36, 47, 38, 25, 86, 44, 42, 13, 16, 61,
                  73, 32, 33, 17, 72, 18, 93, 48, 63, 10, 19, 45, 96, 11, 34, 77, 1,  40, 23, 50,
                  81, 76, 7,  95, 56, 70, 29, 62, 39, 37, 3,  8,  99, 84, 89, 67, 41, 69, 6,  78,
                  49, 4,  82, 24, 64, 68, 60, 21, 74, 2,  51, 90, 55, 58, 5,  27, 28, 9,  80, 85,
                  65, 15, 97, 75, 94, 59, 57, 31, 83, 87, 52, 53, 71, 98, 92, 91, 79, 22, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(class_variants(c.code), c.variants);
        // class_variant counts pupils from 1 while the array counts from 0, so both ends are
        // checked to catch a shift by one.
        EXPECT_EQ(class_variant(c.code, 1), c.variants[0]);
        EXPECT_EQ(class_variant(c.code, 99), c.variants[98]);
        // Every pupil of the class has a variant of their own.
        std::array<int, 99> sorted = c.variants;
        std::sort(sorted.begin(), sorted.end());
        // Once sorted, 99 values that equal 1 to 99 in turn can hold neither a duplicate nor a
        // gap.
        for (int i = 0; i < 99; ++i) EXPECT_EQ(sorted[i], i + 1);
    }
}

// Last year's answers do not carry over: neighbouring codes share few pupils' variants.
TEST(class_variants, differ_from_code_to_code) {
    // The code after each is tested too, so 999998 is the highest that can stand here, and 99999
    // covers the step from five digits to six.
    for (const int code : {1000, 4821, 4822, 99999, 999998}) {
        const auto a = class_variants(code), b = class_variants(code + 1);
        int same = 0;
        for (int i = 0; i < 99; ++i) same += a[i] == b[i];
        // Some matches are to be expected: two unrelated orders of 99 agree in one place on
        // average. Up to five are let through.
        EXPECT_LT(same, 6) << code;
    }
}
