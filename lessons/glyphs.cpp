#include "lessons/glyphs.h"
