// Release of the device objects at exit.
#pragma once

void ReleaseObjects();
