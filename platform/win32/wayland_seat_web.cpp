// No compositor in the browser.
#include "win32/wayland_seat.h"

namespace platform {

bool WaylandHasNoSeat() { return false; }

}  // namespace platform
