#pragma once

#include <optional>
#include <string>
#include <string_view>

// The code a pupil hands the teacher: what they did in the lesson, in ten characters a pupil can
// copy or type, as XXXX-XXXX-XX.
//
// Its 50 bits: 40 of data, made of 8 bits that check the class code, the pupil's number
// (7 bits), whether a shot hit (1), whether the solution was open before the first hit (1), the
// shots (5), the first speed in 0.01 m/s (12, all ones for none) and the minutes (6), shuffled by
// four Feistel rounds keyed by the class code; then a CRC-10 (x^10 + x^9 + x^5 + x^4 + x + 1) of
// those 40 bits. Each character holds 5 bits in the alphabet below. The CRC catches any burst of
// errors within 10 bits, and so any one wrong character and any two neighbours swapped.

// Digits and Latin capitals without the letters read as digits or as each other: I, L, O, U.
inline constexpr std::string_view result_code_alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// The solution's mark took the shots' top bit: a pupil past 31 shots is guessing, which 31
// tells as well, while the minutes of a 45-minute lesson need their 63.
inline constexpr int most_counted_shots = 31;
inline constexpr int most_counted_minutes = 63;
inline constexpr int fastest_speed_hundredths = 4000;

struct pupil_result {
    int pupil = 0; // 1 to 99
    bool hit = false;
    // Up to and with the first hit, or all without one; more are counted as the most.
    int shots = 0;
    // The first speed fired, in 0.01 m/s; none before the first shot.
    std::optional<int> first_speed;
    // From the brief statement's first showing to the hit, or to the code's making without one.
    int minutes = 0;
    // The solution screen was open before the first hit, or before the code without one.
    bool solution_seen = false;

    bool operator==(const pupil_result&) const = default;
};

// "7KQ3-M9XD-2F" for the class code (1000 to 999999); counts beyond the most are the most.
std::string encode_result(int class_code, const pupil_result& result);

enum class code_reading {
    read,
    // Not ten characters of the alphabet, or they fail the check.
    typo,
    // Whole, but made with another class code.
    other_class,
    // Whole and of this class, but its fields hold what no lesson writes.
    unreadable,
};

struct decoded_result {
    code_reading reading;
    pupil_result result; // when read
};

// Reads a code as written: dashes and blanks anywhere, lower case, Cyrillic letters that look
// like Latin ones (А В Е К М Н О Р С Т Х), and O read as 0, I and L as 1.
decoded_result decode_result(int class_code, std::string_view text);

// The ten characters of a written code in the alphabet, or nothing when one of its characters
// is none and reads as none: a code's one spelling, by which two copies are known as the same.
std::optional<std::string> normal_code(std::string_view text);
