#pragma once

#include "platform/backend.h"

#include <cstddef>
#include <string>

// Key codes as `poll_key` gives them: one character, or NUL and the scan code.
inline const std::string key_up = extended_key(72);
inline const std::string key_down = extended_key(80);
inline constexpr char key_enter = 13;
inline constexpr char key_escape = 27;
inline constexpr char key_space = 32;
inline constexpr char key_backspace = 8;

// The next waiting key, or an empty text at once when none is waiting.
std::string poll_key();
// Returns after n seconds or as soon as a key is pressed; the key stays waiting.
void wait_seconds_or_key(float n);
// A line typed at the cursor and echoed there, without its Enter, in code page 866; keys past
// `longest` characters are dropped.
std::string input_line(std::size_t longest = 255);
