#pragma once

#include <cstdint>
#include <string>

struct saved_file {
    bool saved = false;
    // The file written, or why nothing was, in words for the window's title.
    std::string path, error;
};

// Writes w × h pixels of 0xAARRGGBB as a PNG in `folder`, named ballistics-STAMP.png or, when
// that is taken, ballistics-STAMP-2.png and on; an existing file is never written over.
saved_file save_new_picture(const std::string& folder, const std::string& stamp,
                            const std::uint32_t* pixels, int w, int h);
