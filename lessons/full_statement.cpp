#include "lessons/lessons.h"

void show_full_statement() {}
