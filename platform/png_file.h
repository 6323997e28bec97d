#pragma once

#include "platform/backend.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Writes the picture as a 640 × 350 PNG in the EGA palette. Returns false, with a reason in
// `error`, when the file cannot be written. A file named by its path is written whole or not at
// all, replacing an older one only once the new one is complete.
bool write_png(std::FILE* file, const framebuffer& pixels, std::string& error);
bool write_png(const std::string& path, const framebuffer& pixels, std::string& error);

// Writes w × h pixels of 0xAARRGGBB, row by row, as an RGB PNG; the alpha byte is dropped.
bool write_png_rgb(std::FILE* file, const std::uint32_t* pixels, int w, int h, std::string& error);
bool write_png_rgb(const std::string& path, const std::uint32_t* pixels, int w, int h,
                   std::string& error);
