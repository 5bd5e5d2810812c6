#include "show/population.h"

bool PopulateScene() { return true; }
