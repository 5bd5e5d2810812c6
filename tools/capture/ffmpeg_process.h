// One ffmpeg run fed through a pipe on its standard input. The arguments go
// to it as they are, never through a shell. ffmpeg dies with this process,
// however it ends, and its messages are kept to say why it failed.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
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
    // `output`, when given, receives what ffmpeg writes on its standard output,
    // complete once Finish returns.
    bool Start(const std::string& program, const std::vector<std::string>& args, std::string* error,
               std::vector<uint8_t>* output = nullptr);

    // False once ffmpeg has stopped reading (it exited): finish it to learn why.
    bool Write(const void* data, size_t size);

    // Ends the input and waits for ffmpeg; false with the reason when it failed.
    bool Finish(std::string* error);

    // After a failed write: ffmpeg has stopped reading and is on its way out.
    // Waits for it a moment (its exit says why), then kills it. Always false,
    // with the reason.
    bool FinishFailed(std::string* error);

    bool Running() const { return pid_ > 0; }

    // From any thread: ends ffmpeg at once (a write blocked on it then fails).
    // `wait`: returns once it is gone, so it can write no more. Only
    // async-signal-safe calls, for a signal handler.
    void Kill(bool wait = false);

private:
    void ReadMessages(int fd);
    void ReadOutput(int fd, std::vector<uint8_t>* output);
    // Collects the exit; `waitMs` < 0 waits as long as it takes, else kills it after that.
    bool Reap(int waitMs, std::string* error);

    std::atomic<pid_t> pid_{-1};
    int input_ = -1;
    std::thread messageReader_;
    std::thread outputReader_;
    std::mutex messageMutex_;
    std::string lastMessage_;  // ffmpeg's last line on stderr that says something
};

}  // namespace capture
