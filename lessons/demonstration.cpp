#include "lessons/lessons.h"

void run_demonstration() {}
