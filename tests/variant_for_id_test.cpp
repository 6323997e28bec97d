#include "lessons/variant_for_id.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// The rule is written down for teachers; these values, worked out apart from the program, pin it,
// so a change to the hash cannot hand a class new variants unnoticed.
TEST(variant_for_id, follows_the_documented_hash) {
    struct case_ {
        std::string id;
        int variant;
    };
    for (const case_& c : std::initializer_list<case_>{
             {"", 26},
             {"ivanov", 23},
             {"Иванов", 90},
             {"42", 48},
         })
        EXPECT_EQ(variant_for_id(c.id), c.variant) << c.id;
}

TEST(variant_for_id, drops_blanks_around_the_id_only) {
    EXPECT_EQ(variant_for_id(" \tivanov \t"), variant_for_id("ivanov"));
    EXPECT_NE(variant_for_id("iva nov"), variant_for_id("ivanov"));
}

// A class of thirty with ids that differ in one character gets many different variants.
TEST(variant_for_id, spreads_a_class_over_the_variants) {
    std::set<int> seen;
    for (int i = 1; i <= 30; ++i) {
        const int v = variant_for_id("pupil" + std::to_string(i));
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 99);
        seen.insert(v);
    }
    EXPECT_GE(seen.size(), 20u);
}
