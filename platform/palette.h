#pragma once

#include <cstdint>

// The sixteen EGA colours as 0xRRGGBB, by colour index.
inline constexpr std::uint32_t ega_palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The same indices for a bright room: a light background (0), dark text (9, 14 and 15), and a
// trace (4, 9) and target (3) that stand out from the background; each colour keeps its hue.
inline constexpr std::uint32_t projector_palette[16] = {
    0xFFFFF8, 0x0000AA, 0x2E8B2E, 0x00788A, 0xC00000, 0x9C1A9C, 0x8B4513, 0xA0A0A0,
    0x505050, 0x1F4FC8, 0x3CA03C, 0x008C9E, 0xD03030, 0xB030B0, 0x7A4D00, 0x141414,
};
