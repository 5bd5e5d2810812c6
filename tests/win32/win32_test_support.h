// Helpers shared by the Win32 layer's tests.
#pragma once

#include <string>
#include <vector>

#include "win32/message_box.h"
#include "win32/windows.h"

namespace win32test {

// Empties the thread's queue, SDL's pending events included.
inline void DrainQueue() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {}
}

inline std::vector<MSG> TakeQueue() {
    std::vector<MSG> taken;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) taken.push_back(msg);
    return taken;
}

// Answers every box with `answer` and keeps what was asked; no SDL box appears.
class RecordedBoxes {
public:
    explicit RecordedBoxes(int answer = IDOK) : answer_(answer) {
        platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
            requests.push_back(r);
            return answer_;
        });
    }
    ~RecordedBoxes() { platform::SetMessageBoxHandler(nullptr); }
    RecordedBoxes(const RecordedBoxes&) = delete;
    RecordedBoxes& operator=(const RecordedBoxes&) = delete;

    std::vector<platform::MessageBoxRequest> requests;

private:
    int answer_;
};

// A class with a procedure that logs what it is sent, registered under a
// name of its own so that tests do not collide.
struct LoggedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
};
std::vector<LoggedMessage>& MessageLog();
LRESULT CALLBACK LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
std::wstring RegisterLoggingClass();

// Switches the display to 800x600 full screen, as the show's start-up does;
// what ChangeDisplaySettingsW returned.
LONG UseFullScreen800x600();

}  // namespace win32test
