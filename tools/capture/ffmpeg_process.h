// One ffmpeg run fed through a pipe on its standard input. The arguments go
// to it as they are, never through a shell.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace capture {

// The full path of `program` found on PATH, or empty.
std::string FindOnPath(const std::string& program);

class FfmpegProcess {
public:
    FfmpegProcess() = default;
    FfmpegProcess(const FfmpegProcess&) = delete;
    FfmpegProcess& operator=(const FfmpegProcess&) = delete;
    ~FfmpegProcess();

    // `args[0]` is the name ffmpeg sees; `program` is the file that runs.
    bool Start(const std::string& program, const std::vector<std::string>& args, std::string* error);

    // False once ffmpeg has stopped reading (it exited): finish it to learn why.
    bool Write(const void* data, size_t size);

    // Ends the input and waits for ffmpeg; false with the reason when it failed.
    bool Finish(std::string* error);

    bool Running() const { return pid_ > 0; }

    // From any thread: ends ffmpeg at once (a write blocked on it then fails).
    // `wait`: returns once it is gone, so it can write no more.
    void Kill(bool wait = false);

private:
    std::atomic<pid_t> pid_{-1};
    int input_ = -1;
};

}  // namespace capture
