#include "lessons/lessons.h"

void run_brief_statement() {}
