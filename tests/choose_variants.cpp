// Prints a table of variants that keep the rules, for lessons/variants.cpp. Run once to fill the
// table; the table is then fixed data, and this only shows how its rows were found.
#include "tests/variant_rules.h"

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

int main() {
    std::vector<problem> candidates;
    for (int hill = 3; hill <= 9; ++hill)
        for (int speed = 15; speed <= 25; ++speed)
            for (const int angle : {30, 45, 60})
                for (int distance = 10; distance <= 20; ++distance)
                    candidates.push_back({1, float(hill), float(speed), angle, float(distance)});
    // A fixed shuffle, so that neighbouring variants differ in all their numbers.
    std::uint32_t state = 17;
    for (std::size_t i = candidates.size() - 1; i > 0; --i) {
        state = state * 1664525u + 1013904223u;
        std::swap(candidates[i], candidates[(state >> 8) % (i + 1)]);
    }
    // The angles take turns: 30, 45, 60 degrees, again and again.
    std::vector<problem> by_angle[3];
    for (const problem& p : candidates) {
        // The book's own numbers are no variant.
        if (p.hill == 5 && p.speed == 20 && p.angle == 30 && p.distance == 15) continue;
        if (variant_faults(p).empty()) by_angle[(p.angle - 30) / 15].push_back(p);
    }
    for (int variant = 1; variant <= last_variant; ++variant) {
        const problem& p = by_angle[(variant - 1) % 3][(variant - 1) / 3];
        std::printf("    {%g, %g, %d, %g}, // %d: %.2f m/s\n", p.hill, p.speed, p.angle, p.distance,
                    variant, answer_speed(p));
    }
}
