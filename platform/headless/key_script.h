#pragma once

#include "platform/backend.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct scripted_key {
    double time;
    key_press key;
};

struct key_script {
    std::vector<scripted_key> keys;
    // The script time after its last token, trailing waits included.
    double length = 0;
};

// Reads a script of key names, double-quoted strings and `wait:SECONDS` (at most an hour),
// separated by blanks. On a malformed script returns nothing and names the bad token in `error`,
// escaped and cut short so that the message stays one short line.
std::optional<key_script> parse_key_script(std::string_view text, std::string& error);

// A number of seconds as the runner reads it, in a wait and after --settle: digits, and a point
// and more digits if need be; leading zeros are allowed, signs, blanks and exponents are not.
std::optional<double> parse_seconds(std::string_view text);

// The press a key name stands for (Up, Enter, F1, ... in any case), if it names one.
std::optional<key_press> named_key(std::string_view name);
