/*
 * Finds out whether the Wayland compositor offers an input seat, over a short connection of its
 * own that is closed before the answer is returned. The registry listener sets a flag owned by the
 * caller's stack frame when a seat is announced.
 */
#include "win32/wayland_seat.h"

#include <wayland-client.h>

#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

void OnGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0) *static_cast<bool*>(data) = true;
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kListener = {OnGlobal, OnGlobalRemove};

// SDL 2.26 tries X11 before Wayland unless told otherwise.
bool SdlWillUseWayland() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return std::strcmp(driver, "wayland") == 0;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return !(x11 && *x11) && wayland && *wayland;
}

}  // namespace

bool WaylandHasNoSeat() {
    if (!SdlWillUseWayland()) return false;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return false;
    bool seat = false;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kListener, &seat);
    // The round trip returns only after the announcements have been dispatched; without it the
    // flag would still be false. If it fails, nothing is known and no missing seat is reported.
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return answered && !seat;
}

}  // namespace platform
