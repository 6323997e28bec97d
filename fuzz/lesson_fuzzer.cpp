// Runs the whole lesson from the title scene on the headless backend, with keys, typed text and
// waits made from the input, and checks that every run ends by itself. The input's length picks
// the problem, the book's or a variant's, so that the seeds keep their meaning.
//
// Each input byte is one step, so that seeds can be written by hand:
//   ' ' Space, 'E' Enter, 'X' Esc, 'B' Backspace, 'T' Tab, 'U' Up, 'D' Down, 'L' Left, 'R' Right,
//   'H' Home, 'N' End, 'P' PgUp, 'Q' PgDn, 'I' Ins, 'K' Del;
//   '`' waits 0.01 s, '|' 0.1 s, '~' 1 s;
//   bytes 1 to 10 are F1 to F10; other bytes below 32 and 127 are the keys above in turn;
//   any other byte is typed as that code page 866 character ("10.59", Cyrillic letters).
#include "lessons/problem.h"
#include "platform/headless/headless_backend.h"
#include "program/screens.h"
#include "screen/display.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Lesson time that an input may spend waiting; a run ends at most this long after its start
// plus the time its keys take to be read.
constexpr double longest_waiting = 30;
constexpr double settle_seconds = 1;

const char named[] = " EXBTUDLRHNPQIK";

key_press key_of(unsigned char byte) {
    static const key_press keys[] = {" ",
                                     "\r",
                                     "\x1b",
                                     "\b",
                                     "\t",
                                     extended_key(72),
                                     extended_key(80),
                                     extended_key(75),
                                     extended_key(77),
                                     extended_key(71),
                                     extended_key(79),
                                     extended_key(73),
                                     extended_key(81),
                                     extended_key(82),
                                     extended_key(83)};
    if (const char* at = byte ? std::strchr(named, byte) : nullptr) return keys[at - named];
    if (byte >= 1 && byte <= 10) return extended_key(58 + byte);
    if (byte < 32 || byte == 127) return keys[byte % std::size(keys)];
    return key_press(1, char(byte));
}

key_script script_of(const std::uint8_t* data, std::size_t size) {
    key_script script;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char byte = data[i];
        const double wait = byte == '`' ? 0.01 : byte == '|' ? 0.1 : byte == '~' ? 1 : 0;
        if (wait > 0) {
            if (script.length + wait <= longest_waiting) script.length += wait;
        } else {
            script.keys.push_back({script.length, key_of(byte)});
        }
    }
    return script;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    headless_backend platform(script_of(data, size), settle_seconds);
    attach_display(platform);
    choose_variant(int(size % (last_variant + 1)));
    try {
        main_menu();
    } catch (const program_end& end) {
        if (end.status != 0) __builtin_trap();
    }
    return 0;
}
