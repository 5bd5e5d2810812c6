#include "app/release.h"

void ReleaseObjects() {}
