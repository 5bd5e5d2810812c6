/*
 * Defines the one DemoState object that the program's stages share.
 */
#include "app/demo_state.h"

DemoStateRecord DemoState;
