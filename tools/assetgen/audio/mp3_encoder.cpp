/*
 * Feeds a WAV image through a pipe to a child process and reports failure through `error`. The
 * order matters: spawn, close the unused read end, write everything, close the write end, then
 * wait for the exit status.
 */
#include "audio/mp3_encoder.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include "audio/wav_file.h"

extern char** environ;

namespace assetgen {

bool EncodeMp3WithLame(const Pcm& pcm, const std::string& path, std::string& error) {
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    // If the child kept its copy of the write end, it would never see the end of its input.
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    const std::string bitrate = std::to_string(kMp3Kbps);
    std::vector<std::string> args = {"lame", "--quiet", "--cbr", "-b", bitrate, "-m", "j", "-q", "2", "-", path};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "lame", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While a read end stayed open here, writing to a dead child would block on a full pipe
    // instead of failing.
    close(fds[0]);
    if (spawned != 0) {
        close(fds[1]);
        error = "cannot run lame (" + std::string(std::strerror(spawned)) + "); install it with: apt-get install lame";
        return false;
    }

    // A lame that dies early must give an error here, not kill us with SIGPIPE.
    void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::uint8_t> wav = EncodeWav(pcm);
    std::size_t written = 0;
    bool writeFailed = false;
    while (written < wav.size()) {
        const ssize_t n = write(fds[1], wav.data() + written, wav.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            writeFailed = true;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // This is the end of input for lame, so it must come before the wait or both processes would
    // wait forever.
    close(fds[1]);
    std::signal(SIGPIPE, previous);

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "lame failed writing " + path;
        return false;
    }
    // Reached when lame exited with 0 without reading everything.
    if (writeFailed) {
        error = "lame stopped reading its input";
        return false;
    }
    return true;
}

}  // namespace assetgen
