/*
 * Holds the one definition of the record that other files share.
 */
#include "shared/demo_state.h"

DemoStateRecord DemoState;
