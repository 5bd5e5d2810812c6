// SDL shows a box from a process of its own (a fork on X11, zenity on
// Wayland). Left alone, that process outlives a show ended by a signal and
// keeps the box on screen with nobody to answer it.
#pragma once

namespace platform {

// While one of these lives, every process forked from this one is killed
// when this process dies, however it dies (SIGTERM, SIGINT, SIGHUP, SIGKILL).
// Forks made outside its life (ffmpeg for the capture) are left alone.
class BoxChildDiesWithShow {
public:
    BoxChildDiesWithShow();
    ~BoxChildDiesWithShow();
    BoxChildDiesWithShow(const BoxChildDiesWithShow&) = delete;
    BoxChildDiesWithShow& operator=(const BoxChildDiesWithShow&) = delete;
};

}  // namespace platform
