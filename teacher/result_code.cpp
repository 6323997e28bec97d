#include "teacher/result_code.h"

#include <cstdint>

namespace {

constexpr int code_characters = 10;
constexpr std::uint32_t no_speed = 0xFFF;

// The check of the class code and the key its bits are mixed with: a splitmix64 step from a
// state apart from the variants' shuffle, whose states are the codes themselves.
std::uint64_t class_hash(int class_code) {
    std::uint64_t z = std::uint64_t(class_code) + 0x5245'5355'4C54'0000u + 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}
std::uint32_t class_check(int class_code) {
    return std::uint32_t(class_hash(class_code) >> 56);
}

// The 40 bits shuffled by four Feistel rounds over their halves with the class's key, so that
// every character of a code depends on every field and on the class, and codes of one class
// look alike in nothing.
std::uint32_t round_value(int class_code, int round, std::uint32_t half) {
    std::uint64_t z =
        class_hash(class_code) + std::uint64_t(round + 1) * 0x9E3779B97F4A7C15u + half;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return std::uint32_t(z ^ (z >> 31)) & 0xFFFFF;
}
std::uint64_t mixed(int class_code, std::uint64_t data) {
    std::uint32_t left = std::uint32_t(data >> 20), right = std::uint32_t(data & 0xFFFFF);
    for (int round = 0; round < 4; ++round) {
        const std::uint32_t next = left ^ round_value(class_code, round, right);
        left = right;
        right = next;
    }
    return std::uint64_t(left) << 20 | right;
}
std::uint64_t unmixed(int class_code, std::uint64_t data) {
    std::uint32_t left = std::uint32_t(data >> 20), right = std::uint32_t(data & 0xFFFFF);
    for (int round = 3; round >= 0; --round) {
        const std::uint32_t before = right ^ round_value(class_code, round, left);
        right = left;
        left = before;
    }
    return std::uint64_t(left) << 20 | right;
}

// The CRC-10 of the 40 data bits, the first bit first.
std::uint32_t crc10(std::uint64_t data) {
    std::uint32_t reg = 0;
    for (int bit = 39; bit >= 0; --bit) {
        const bool feedback = ((reg >> 9) & 1) != ((data >> bit) & 1);
        reg = (reg << 1) & 0x3FF;
        if (feedback) reg ^= 0x233;
    }
    return reg;
}

// One UTF-8 character of the text at `at`, moving `at` past it; U+FFFD for a broken one.
char32_t next_character(std::string_view text, std::size_t& at) {
    const unsigned char lead = text[at++];
    if (lead < 0x80) return lead;
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t c = lead & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        if (at >= text.size() || (text[at] & 0xC0) != 0x80) return U'\uFFFD';
        c = c << 6 | (text[at++] & 0x3F);
    }
    return more ? c : U'\uFFFD';
}

} // namespace

std::string encode_result(int class_code, const pupil_result& r) {
    const auto capped = [](int n, int most) {
        return std::uint32_t(n < 0 ? 0 : n > most ? most : n);
    };
    const std::uint32_t speed =
        r.first_speed ? capped(*r.first_speed, fastest_speed_hundredths) : no_speed;
    const std::uint32_t fields = std::uint32_t(r.pupil & 0x7F) << 25 | std::uint32_t(r.hit) << 24 |
                                 std::uint32_t(r.solution_seen) << 23 |
                                 capped(r.shots, most_counted_shots) << 18 | speed << 6 |
                                 capped(r.minutes, most_counted_minutes);
    const std::uint64_t data =
        mixed(class_code, std::uint64_t(class_check(class_code)) << 32 | fields);
    const std::uint64_t bits = data << 10 | crc10(data);
    std::string code;
    for (int i = 0; i < code_characters; ++i) {
        if (i == 4 || i == 8) code += '-';
        code += result_code_alphabet[(bits >> (5 * (code_characters - 1 - i))) & 31];
    }
    return code;
}

std::optional<std::string> normal_code(std::string_view text) {
    std::string code;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = next_character(text, at);
        if (c == U'-' || c == U' ' || (c >= U'\u2010' && c <= U'\u2014') || c == U'\u2212' ||
            c == U'\u00A0')
            continue;
        char latin = 0;
        if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z'))
            latin = char(c);
        else if (c >= U'a' && c <= U'z')
            latin = char(c - U'a' + U'A');
        else {
            // Cyrillic capitals and small letters that look like Latin capitals.
            constexpr std::u32string_view cyrillic = U"АВЕКМНОРСТХавекмнорстх";
            constexpr std::string_view latin_twins = "ABEKMHOPCTXABEKMHOPCTX";
            const auto twin = cyrillic.find(c);
            if (twin != std::u32string_view::npos) latin = latin_twins[twin];
        }
        if (latin == 'O') latin = '0';
        if (latin == 'I' || latin == 'L') latin = '1';
        if (!latin || result_code_alphabet.find(latin) == std::string_view::npos)
            return std::nullopt;
        code += latin;
    }
    return code;
}

decoded_result decode_result(int class_code, std::string_view text) {
    const auto code = normal_code(text);
    if (!code || code->size() != code_characters) return {code_reading::typo, {}};
    std::uint64_t bits = 0;
    for (const char c : *code) bits = bits << 5 | result_code_alphabet.find(c);
    if (crc10(bits >> 10) != (bits & 0x3FF)) return {code_reading::typo, {}};
    const std::uint64_t data = unmixed(class_code, bits >> 10);
    if ((data >> 32) != class_check(class_code)) return {code_reading::other_class, {}};
    const std::uint32_t fields = std::uint32_t(data);
    pupil_result r;
    r.pupil = int(fields >> 25);
    r.hit = (fields >> 24) & 1;
    r.solution_seen = (fields >> 23) & 1;
    r.shots = int((fields >> 18) & 0x1F);
    const std::uint32_t speed = (fields >> 6) & 0xFFF;
    if (speed != no_speed) r.first_speed = int(speed);
    r.minutes = int(fields & 0x3F);
    // What a lesson never writes: no pupil, a speed beyond the range, a hit without a shot, a
    // shot without its speed.
    const bool whole = r.pupil >= 1 && r.pupil <= 99 &&
                       (speed == no_speed || speed <= fastest_speed_hundredths) &&
                       (r.shots > 0) == r.first_speed.has_value() && (!r.hit || r.shots > 0);
    if (!whole) return {code_reading::unreadable, {}};
    return {code_reading::read, r};
}
