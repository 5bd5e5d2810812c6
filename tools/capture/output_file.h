// The files a capture leaves. Each is written under a hidden name of its run,
// ".NAME.incomplete-PID.EXT" beside it, and takes its own name only once
// complete; a video's output is held by one capture at a time.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <string>

namespace capture {

// ".show.mp4.incomplete-123.mp4" beside `path`, for process `pid`. The
// extension stays last, since ffmpeg picks the container by it.
std::string IncompletePath(const std::string& path, pid_t pid);

// Removes what runs now gone (a SIGKILL) left under `path`'s incomplete names,
// and their folders of parts (--jobs); those of running processes stay.
void RemoveLeftIncomplete(const std::string& path);

// Writes `size` bytes as the file `path`: under its incomplete name first,
// renamed once all of it is written. False with one line naming `path` and
// the cause ("No space left on device"); nothing is then left of it.
// `writing`, when given, holds the incomplete name while the file is open,
// for an ending at once to remove.
bool WriteWholeFile(const std::string& path, const void* data, size_t size, std::string* error,
                    std::atomic<const char*>* writing = nullptr);

// Whether a file can be made in `folder`, tried with one that is removed at
// once; false with one line ("cannot write in shots: Read-only file system").
bool CanWriteIn(const std::string& folder, std::string* error);

// One run's hold on a video output: a lock on ".NAME.lock" beside it, held
// until Release or the process ends.
class OutputClaim {
public:
    OutputClaim() = default;
    OutputClaim(const OutputClaim&) = delete;
    OutputClaim& operator=(const OutputClaim&) = delete;
    ~OutputClaim() { Release(); }

    // Before anything is drawn: false with one line when `output` cannot be
    // written (its folder is missing or read-only) or another capture is
    // writing it. Once held, removes what killed runs left there.
    bool Take(const std::string& output, std::string* error);

    void Release();
    // Only async-signal-safe calls, for a process that ends at once.
    void ReleaseNow();

private:
    int fd_ = -1;
    std::string lockPath_;
};

}  // namespace capture
