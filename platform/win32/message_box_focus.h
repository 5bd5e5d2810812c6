// Keyboard focus for SDL's X11 boxes where no window manager gives it. SDL
// maps its box (from a forked child, or in this process) and leaves focus
// where it was: without a manager, Return and Escape then go to the show's
// window, not to the box. Internal to this folder.
#pragma once

#include <atomic>
#include <set>
#include <string>
#include <thread>

namespace platform {

// While one of these lives, the first new top-level window titled `caption`
// gets the keyboard focus once it is mapped, on an X11 display that no window
// manager runs (_NET_SUPPORTING_WM_CHECK on the root); elsewhere it does
// nothing. When it goes, the focus goes back to the window that had it, as a
// manager would give it back.
class BoxTakesFocus {
public:
    explicit BoxTakesFocus(const std::string& caption);
    ~BoxTakesFocus();
    BoxTakesFocus(const BoxTakesFocus&) = delete;
    BoxTakesFocus& operator=(const BoxTakesFocus&) = delete;

private:
    void Watch(std::string caption, std::set<unsigned long> before);

    void* display_ = nullptr;  // a Display of its own, used by the watcher only
    unsigned long previousFocus_ = 0;
    std::atomic<bool> done_{false};
    std::thread watcher_;
};

}  // namespace platform
