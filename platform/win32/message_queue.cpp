// One FIFO queue for the window thread, filled from SDL's events only when
// it runs dry, so a message posted by the show is never overtaken by input.
#include "win32/message_queue.h"

#include <SDL.h>

#include <algorithm>
#include <deque>

#include "win32/sdl_event_mapping.h"
#include "win32/viewer_controls.h"
#include "win32/viewer_events.h"
#include "win32/window_registry.h"

namespace platform {
namespace {

// The one queue of the process. Pushed by PostToQueue (PostQuitMessage) and by
// PumpSdlEvents when PeekMessageW finds it dry; taken by PeekMessageW with
// PM_REMOVE; purged by DestroyWindow. Window thread only.
std::deque<MSG>& Queue() {
    static std::deque<MSG> queue;
    return queue;
}

void PumpSdlEvents() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        uint32_t windowId = 0;
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
            windowId = event.key.windowID;
        else if (event.type == SDL_WINDOWEVENT)
            windowId = event.window.windowID;
        else if (event.type == SDL_MOUSEMOTION)
            windowId = event.motion.windowID;
        else
            continue;
        WindowRecord* record = FindLiveWindowBySdlId(windowId);
        if (!record) continue;  // not ours, or already destroyed
        if (TakeViewerEvent(event, record)) continue;
        MSG msg;
        if (MessageFromSdlEvent(event, record->handle, &msg)) Queue().push_back(msg);
    }
    UpdatePointer();
}

// While the viewer has paused the show, no frame may be drawn: an empty queue
// is waited on, as GetMessage would, until a message comes or the pause ends.
bool HoldsFrames() { return ViewerPaused() && SDL_WasInit(SDL_INIT_VIDEO) && NewestLiveWindow() != nullptr; }

// The pointer's timer needs a wake-up now and then even when nothing happens.
constexpr int kHeldWakeMs = 50;

bool Matches(const MSG& msg, HWND window, UINT filterMin, UINT filterMax) {
    // WM_QUIT passes any range filter, as on Win32.
    const bool inRange = (filterMin == 0 && filterMax == 0) || msg.message == WM_QUIT ||
                         (msg.message >= filterMin && msg.message <= filterMax);
    // (HWND)-1 asks for thread messages only; a window filter never sees WM_QUIT.
    const bool forWindow = window == reinterpret_cast<HWND>(-1) ? msg.hwnd == nullptr : !window || msg.hwnd == window;
    return inRange && forWindow;
}

}  // namespace

void PostToQueue(const MSG& msg) { Queue().push_back(msg); }

void PumpWindowEvents() { PumpSdlEvents(); }

void PurgeQueuedMessages(HWND window) {
    auto& queue = Queue();
    queue.erase(std::remove_if(queue.begin(), queue.end(), [window](const MSG& m) { return m.hwnd == window; }),
                queue.end());
}

}  // namespace platform

BOOL PeekMessageW(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
    if (!msg) return FALSE;
    auto& queue = platform::Queue();
    auto find = [&] {
        return std::find_if(queue.begin(), queue.end(),
                            [&](const MSG& m) { return platform::Matches(m, window, filterMin, filterMax); });
    };
    auto it = find();
    if (it == queue.end()) {
        platform::PumpSdlEvents();
        it = find();
        while (it == queue.end() && platform::HoldsFrames()) {
            SDL_WaitEventTimeout(nullptr, platform::kHeldWakeMs);
            platform::PumpSdlEvents();
            it = find();
        }
        if (it == queue.end()) return FALSE;
    }
    *msg = *it;
    if (removeMessage & PM_REMOVE) queue.erase(it);
    return TRUE;
}

// Character messages are not made: the show reads virtual keys only.
BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    switch (msg->message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            return TRUE;
        default:
            return FALSE;
    }
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg) return 0;
    platform::WindowRecord* record = platform::FindLiveWindow(msg->hwnd);
    if (!record) return 0;
    return record->procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) {
    MSG msg{};
    msg.message = WM_QUIT;
    msg.wParam = static_cast<WPARAM>(exitCode);
    msg.time = SDL_GetTicks();
    platform::PostToQueue(msg);
}
