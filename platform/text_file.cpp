/*
 * Reads a named file or standard input into a string in chunks, stopping at the end, at an error
 * or once past the limit, and turns each failure into a one-line reason.
 */
#include "platform/text_file.h"

#include "platform/printable.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

bool read_text_file(const char* option, const char* path, std::size_t longest, std::string& text,
                    std::string& error) {
    const bool from_stdin = std::strcmp(path, "-") == 0;
    const std::string name =
        std::string(option) + " " + (from_stdin ? std::string("standard input") : quoted(path));
    std::FILE* file = from_stdin ? stdin : std::fopen(path, "rb");
    if (!file) {
        error = name + ": " + std::strerror(errno);
        return false;
    }
    // Cleared only once the file is open, so a failed open leaves the caller's text as it was.
    text.clear();
    char chunk[65536];
    std::size_t got;
    // A short read at the end of input ends the reading: asking again would make a terminal wait
    // for a second Ctrl+D.
    while (text.size() <= longest && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        text.append(chunk, got);
        if (got < sizeof chunk && std::feof(file)) break;
    }
    const bool failed = std::ferror(file);
    // Kept before fclose, which may change errno.
    const int failure = errno;
    if (!from_stdin) std::fclose(file);
    if (failed) {
        error = name + ": " + std::strerror(failure);
        return false;
    }
    // The loop may overshoot by up to one chunk, which is how a longer input shows itself.
    if (text.size() > longest) {
        error = name + ": longer than " + std::to_string(longest >> 20) + " MiB";
        return false;
    }
    return true;
}

bool standard_input_is_terminal() {
    return isatty(STDIN_FILENO) == 1;
}
