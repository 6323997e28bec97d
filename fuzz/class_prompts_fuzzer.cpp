// Runs the class code's prompt and then the pupil's number's on the headless backend with keys
// made from the input, as the lesson target makes them, and checks what they promise: what
// they return is no class (0) or a class code, and a pupil's number from 1 to 99; and the entry
// stays in its row, clear of the frame's other lines.
#include "lessons/class_variants.h"
#include "platform/headless/headless_backend.h"
#include "program/screens.h"
#include "screen/display.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr double settle_seconds = 0.5;

key_press key_of(unsigned char byte) {
    switch (byte) {
    case 'E':
        return "\r";
    case 'B':
        return "\b";
    case 'X':
        return "\x1b";
    case 'T':
        return "\t";
    case 'L':
        return extended_key(75);
    case 'R':
        return extended_key(77);
    case 'K':
        return extended_key(83);
    default:
        break;
    }
    if (byte >= 1 && byte <= 10) return extended_key(58 + byte);
    return key_press(1, char(byte));
}

// The rows between the entry's and the refusal's, and below the hint, stay blank.
void check_rows() {
    for (const int row : {15, 17, 19})
        for (const unsigned char c : the_display().text[std::size_t(row - 1)])
            if (c != ' ' && c != 0) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    key_script script;
    for (std::size_t i = 1; i < size; ++i) script.keys.push_back({0, key_of(data[i])});
    headless_backend platform(script, settle_seconds);
    attach_display(platform);
    try {
        const int code = ask_for_class_code(data[0] & 1);
        check_rows();
        if (code != 0 && (code < first_class_code || code > last_class_code)) __builtin_trap();
        const int pupil = ask_for_pupil(code ? code : first_class_code, data[0] & 2);
        check_rows();
        if (pupil < 1 || pupil > last_pupil) __builtin_trap();
    } catch (const program_end& end) {
        if (end.status != 0) __builtin_trap();
        check_rows();
    }
    return 0;
}
