#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Fills an open file; returns false, with a reason in `error`, when it cannot.
using file_writer = std::function<bool(std::FILE* file, std::string& error)>;

enum class existing_file {
    replace, // an older file under the name gives way to the new one
    keep,    // a taken name is left alone and reported as `name_taken`
};

enum class write_outcome { written, name_taken, failed };

// Writes a file whole or not at all. The writer fills a new file beside `path`, which takes the
// name only once it is complete and on the disk; on any failure it is removed, and a file already
// under the name stays as it was. Only a regular file that the user may write is ever replaced,
// and the new file keeps its mode. Messages in `error` name
// the path, and on failure errno holds the cause, for callers that put it in words of their own.
write_outcome write_file_atomically(const std::string& path, existing_file existing,
                                    const file_writer& write, std::string& error);
