#pragma once

#include "lessons/problem.h"

#include <string>

// A small drawing of one problem's scene for its card, as inline SVG: the hill with H, the
// cannon with V0 and α, the distance S to the locomotive's near end, the locomotive with its
// length, the shell's path to where the locomotive's middle will be, and g. Not to scale: the
// numbers are written in, and only the angle is drawn as it is.
std::string card_drawing(const problem& p);
