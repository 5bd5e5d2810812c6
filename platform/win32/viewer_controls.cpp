// The viewer's keys and pointer, taken from SDL's events before they become
// the show's messages: the show itself knows only Esc.
#include "win32/viewer_controls.h"

#include <SDL.h>

#include "win32/platform_clock.h"
#include "win32/pointer_hider.h"
#include "win32/viewer_events.h"
#include "win32/window_cover.h"

namespace platform {
namespace {

// Window thread only. Set by the program (UseViewerControls,
// SetPlaybackListener) and the device (SetRepaintHandler); changed by the keys.
struct ViewerState {
    // Gates events and pointer updates only; the pause and mute setters work without it.
    bool on = false;
    bool paused = false;
    bool muted = false;
    PlaybackListener listener = nullptr;
    RepaintHandler repaint = nullptr;
    void* repaintUser = nullptr;
    PointerHider pointer;
    // What SDL was last told, so that it is called only on a change.
    bool pointerShown = true;
    unsigned switches = 0;
};
ViewerState viewer;

// Moves and pointer checks must both use this clock, since their times are subtracted. It steps by
// whole milliseconds.
int64_t NowNanoseconds() { return static_cast<int64_t>(SDL_GetTicks64()) * 1000000; }

void TellListener() {
    if (viewer.listener) viewer.listener(viewer.paused, viewer.muted);
}

// Alt decides both ways: Space and M count only without it, Enter only with it, F11 either way.
// Shift is ignored.
bool IsViewerKey(const SDL_Keysym& key) {
    const bool alt = (key.mod & KMOD_ALT) != 0;
    const bool ctrl = (key.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    if (ctrl) return false;  // a desktop's shortcut, not the viewer's
    switch (key.sym) {
        case SDLK_SPACE:
        case SDLK_m:
            return !alt;
        case SDLK_F11:
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return alt;
        default:
            return false;
    }
}

// Expects a key that IsViewerKey accepted: whatever is not Space or M switches covering.
void Press(const SDL_Keysym& key, WindowRecord* record) {
    switch (key.sym) {
        case SDLK_SPACE:
            SetViewerPaused(!viewer.paused);
            break;
        case SDLK_m:
            SetViewerMuted(!viewer.muted);
            break;
        default:  // F11, Alt+Enter
            SwitchCovering(record);
            ++viewer.switches;
            break;
    }
    // A switch may change whether the window covers the display, so the pointer is settled at
    // once.
    UpdatePointer();
}

}  // namespace

void UseViewerControls(bool on) {
    // Let go of the pause first: with the controls off no key would reach it, and the counter
    // would stay held.
    if (!on && viewer.paused) SetViewerPaused(false);
    viewer.on = on;
}

bool ViewerControlsOn() { return viewer.on; }

void SetPlaybackListener(PlaybackListener listener) { viewer.listener = listener; }

bool ViewerPaused() { return viewer.paused; }
unsigned CoveringSwitches() { return viewer.switches; }
bool ViewerMuted() { return viewer.muted; }

// The early return keeps the listener to real changes. The new state is stored and the counter
// held or let go before the listener hears of it.
void SetViewerPaused(bool paused) {
    if (paused == viewer.paused) return;
    viewer.paused = paused;
    HoldPerformanceCounter(paused);
    TellListener();
}

void SetViewerMuted(bool muted) {
    if (muted == viewer.muted) return;
    viewer.muted = muted;
    TellListener();
}

void SetRepaintHandler(RepaintHandler handler, void* user) {
    viewer.repaint = handler;
    viewer.repaintUser = user;
}

void ClearRepaintHandler(void* user) {
    // Only the current owner can clear the handler, so a late call from an earlier one leaves its
    // successor's in place.
    if (viewer.repaintUser == user) SetRepaintHandler(nullptr, nullptr);
}

// False passes the event on, true ends it here. With the controls off everything is passed on.
bool TakeViewerEvent(const SDL_Event& event, WindowRecord* record) {
    if (!viewer.on) return false;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!IsViewerKey(event.key.keysym)) return false;
            // Held keys repeat; only the first press acts. Both halves are the viewer's.
            if (event.type == SDL_KEYDOWN && !event.key.repeat) Press(event.key.keysym, record);
            return true;
        case SDL_MOUSEMOTION:
            viewer.pointer.Moved(NowNanoseconds());
            UpdatePointer();
            return true;
        case SDL_WINDOWEVENT:
            // No frame comes while paused: the last picture is drawn again.
            if (viewer.paused && viewer.repaint &&
                (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                viewer.repaint(viewer.repaintUser);
            // Passed on even after a repaint, as a close request comes by this same event type and
            // must still become WM_CLOSE.
            return false;
        default:
            return false;
    }
}

void UpdatePointer() {
    if (!viewer.on) return;
    const WindowRecord* record = NewestLiveWindow();
    // Without a live window, or with a hidden one, this is false and the pointer shows.
    const bool covering = record && record->covering && record->visible;
    // Over a covering window, a last move at 5 s shows the pointer until just before 7 s; at 7 s
    // it hides. No event marks that moment, so this must be called repeatedly.
    const bool shows = viewer.pointer.Shows(NowNanoseconds(), covering);
    if (shows == viewer.pointerShown) return;
    SDL_ShowCursor(shows ? SDL_ENABLE : SDL_DISABLE);
    viewer.pointerShown = shows;
}

}  // namespace platform
