#include "lessons/scene.h"
