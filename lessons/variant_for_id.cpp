/*
 * Trims an id and hashes its bytes into a variant number.
 */
#include "lessons/variant_for_id.h"

#include <cstdint>

int variant_for_id(std::string_view id) {
    const auto first = id.find_first_not_of(" \t");
    id = first == std::string_view::npos ? std::string_view{}
                                         : id.substr(first, id.find_last_not_of(" \t") - first + 1);
    std::uint32_t hash = 2166136261u;
    for (const char c : id) {
        // Without the cast, bytes above 127 would sign-extend where char is signed and change the
        // hash.
        hash ^= std::uint8_t(c);
        hash *= 16777619u;
    }
    return int(1 + hash % 99);
}
