// SDL 2.26 crashes inside its Wayland start-up on a compositor that offers
// no input seat (weston's headless backend). Asking the compositor first
// turns that into a plain message.
#pragma once

namespace platform {

// True when SDL is about to pick its Wayland driver and the compositor it
// would use offers no wl_seat. False when there is a seat, or no Wayland at
// all (then SDL says what it finds).
bool WaylandHasNoSeat();

}  // namespace platform
