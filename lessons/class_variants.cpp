/*
 * Shuffles the numbers 1 to 99 with a generator seeded from the class code alone, so equal codes
 * give equal orders and no state outlives a call.
 */
#include "lessons/class_variants.h"

#include "lessons/problem.h"

#include <cstdint>
#include <utility>

namespace {

// Advances the caller's state, so successive calls draw successive values.
std::uint64_t splitmix64(std::uint64_t& state) {
    state += 0x9E3779B97F4A7C15u;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

} // namespace

static_assert(last_pupil == last_variant, "every pupil of a full class has a variant of their own");

std::array<int, last_pupil> class_variants(int class_code) {
    std::array<int, last_pupil> order;
    for (int i = 0; i < last_pupil; ++i) order[i] = i + 1;
    std::uint64_t state = std::uint64_t(class_code);
    // Place i itself may be drawn, leaving its number put.
    for (int i = last_pupil - 1; i >= 1; --i)
        std::swap(order[i], order[splitmix64(state) % std::uint64_t(i + 1)]);
    return order;
}

// Builds the whole order for one lookup; pupil is not range-checked.
int class_variant(int class_code, int pupil) {
    return class_variants(class_code)[pupil - 1];
}
