#pragma once

#include "lessons/problem.h"

#include <string>
#include <vector>

// What is wrong with a problem as a variant of the lesson: its numbers are not the round
// school numbers of a variant book, or its flight does not fit the screens. Empty if nothing.
std::vector<std::string> variant_faults(const problem& p);

// Whether the demonstration, whose target flies at the answer's speed, ends with the shell in
// the target: it stops at the first step the shell comes down to the target's top.
bool demonstration_hits(const problem& p);
