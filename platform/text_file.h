#pragma once

#include <cstddef>
#include <string>

// Reads a file given on the command line whole, or standard input for "-", up to `longest` bytes: a
// longer one is refused rather than read until memory runs out. The reason names the file after
// `option`.
bool read_text_file(const char* option, const char* path, std::size_t longest, std::string& text,
                    std::string& error);

// Whether standard input is a terminal, where a paste ends only when its reader is told how.
bool standard_input_is_terminal();
