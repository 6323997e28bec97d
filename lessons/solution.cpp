#include "lessons/lessons.h"

void show_solution() {}
