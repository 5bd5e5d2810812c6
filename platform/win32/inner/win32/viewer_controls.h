// What a person watching has over the show's window, beside the show's own
// Esc: Space pauses, M mutes, F11 and Alt+Enter switch between covering the
// display and a window, and the pointer hides over the covered display.
// Off unless the program turns it on; tests and tools see plain windows.
#pragma once

#include <cstdint>

namespace platform {

void UseViewerControls(bool on);
bool ViewerControlsOn();

// Told of the music's state at every change. The sound lives in a library of
// its own, which this one does not know: the program links the two here.
using PlaybackListener = void (*)(bool paused, bool muted);
void SetPlaybackListener(PlaybackListener listener);

// While paused the performance counter stands still, the music is paused,
// and PeekMessageW waits for a message rather than let a frame be drawn.
bool ViewerPaused();
bool ViewerMuted();
void SetViewerPaused(bool paused);
void SetViewerMuted(bool muted);

// How many times F11 or Alt+Enter has switched a window between covering the
// display and not: from the first switch on, a native render size follows
// the window's size.
unsigned CoveringSwitches();

// Redraws the window's last picture without a new frame (an exposed or
// resized window while paused). Registered by the device's swap chain.
using RepaintHandler = void (*)(void* user);
void SetRepaintHandler(RepaintHandler handler, void* user);
// Takes the handler away when it is still the one registered with `user`.
void ClearRepaintHandler(void* user);

}  // namespace platform
