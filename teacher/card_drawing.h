#pragma once

#include "lessons/problem.h"

#include <string>

// A small drawing of one problem's scene for its card, as inline SVG: the hill with H, the
// cannon with V0 and α, the distance S to the locomotive's near end, the locomotive with its
// length, the shell's path to where the locomotive's middle will be, and g. The hill's height,
// S and the locomotive are drawn to one scale, which each card chooses to fill its drawing, and
// the angle is true; the path and the locomotive's way to the landing are drawn as a sketch.
std::string card_drawing(const problem& p);
