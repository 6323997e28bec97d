#include "lessons/trial_shot.h"
