/*
 * Records a range of frames as several child processes, each capturing a contiguous piece into its
 * own file, then has ffmpeg copy the video pieces into one and encode the music over the whole.
 * RecordInParts drives it: it splits the range, starts the children, polls for exits, signals and
 * failures, and joins only when no part has failed. The pieces and their logs live in a hidden
 * folder beside the output, removed at the end. The output takes its name by a rename after the
 * join. The signal handler only sets a flag, which the polling and the join look at.
 */
#include "part_jobs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ffmpeg_process.h"
#include "frame_schedule.h"

extern char** environ;

namespace fs = std::filesystem;

namespace capture {

namespace {

// Exactly the frame's show time, read back to the same frame (FirstFrameAtOrAfter).
std::string TimeText(int64_t frame, int fps) {
    // 17 significant digits bring back the same double when parsed. Frame 1 at 30 fps rounded to
    // 0.0333334 would lie after its own time, and FirstFrameAtOrAfter would give frame 2.
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", FrameTime(frame, fps));
    return text;
}

// Hidden beside the output, named for what it is and for this run.
std::string Beside(const std::string& output, const std::string& what) {
    // "out/show.mp4" with ".parts-" in process 123 gives "out/.show.mp4.parts-123", the form
    // RemoveLeftIncomplete looks for, so a later run can remove what a killed one left.
    const fs::path path(output);
    std::string name = ".";
    name += path.filename().string();
    name += what + std::to_string(getpid());
    return (path.parent_path() / name).string();
}

// The first stop signal to arrive, or 0. Later ones do not replace it, so the signal passed on to
// the parts and the exit code agree.
volatile std::sig_atomic_t stopSignal = 0;
void OnStop(int signalNumber) {
    if (stopSignal == 0) stopSignal = signalNumber;
}

// One child and its piece of the show. `status` is the raw value from waitpid, to be read with the
// W macros; `finished` is set only after an exit with status 0.
struct Part {
    PartRange range;
    std::string output;
    std::string log;
    pid_t pid = -1;
    int status = 0;
    std::chrono::steady_clock::time_point started;
    bool finished = false;
};

// The default: a part for every five cores, up to four, each part at least
// 20 s of show (ten keyframe intervals). Measured on 15 cores, three or four
// parts took 0.46 to 0.93 of one process's time at 800x600, 1080p and 2160p.
constexpr int kCoresPerPart = 5;
constexpr int kMostAutomaticParts = 4;
constexpr int64_t kLeastIntervalsPerPart = 10;

// Returns in the parent at once with what fork gave; the rest runs in the child, which either
// becomes `exe` or exits with 127. The argument array borrows the strings of `args` and ends with
// the null that execve needs.
pid_t StartPart(const std::string& exe, const std::vector<std::string>& args, const std::string& log, int threads) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string lpThreads = std::to_string(threads);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // A part ends with the run that started it, cleaning up as on Ctrl-C.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent ended before prctl took effect, no death signal would come; the changed parent
    // pid tells.
    if (getppid() != parent) _exit(127);
    // Signals reach the parts through the parent only, once each.
    setpgid(0, 0);
    // The descriptor itself closes at execve, but its dup2 copies stay open, so everything the
    // part prints lands in the log that FailureOf and FramesDone read.
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out >= 0) {
        dup2(out, STDERR_FILENO);
        dup2(out, STDOUT_FILENO);
    }
    // Set after the fork, so only the child's environment changes. The thread limit keeps llvmpipe
    // in each part from taking every core.
    setenv("LP_NUM_THREADS", lpThreads.c_str(), 1);
    setenv("SHOW_CAPTURE_MUSIC", "0", 1);
    execve(exe.c_str(), argv.data(), environ);
    // Reached only when execve failed. _exit leaves alone the parent's exit handlers and buffered
    // output, which fork copied.
    _exit(127);
}

// A part's own reason for failing: its last line of its own, else its last line.
std::string FailureOf(const Part& part) {
    if (WIFSIGNALED(part.status)) return "stopped by signal " + std::to_string(WTERMSIG(part.status));
    std::ifstream in(part.log);
    std::string own, last;
    const std::string prefix = "show-capture: ";
    // A library's closing words do not hide the part's own: "show-capture: disk full" followed by
    // "Aborted" gives "disk full", without the prefix, since the caller prints one itself.
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        last = line;
        if (line.rfind(prefix, 0) == 0) own = line.substr(prefix.size());
    }
    if (!own.empty()) return own;
    if (!last.empty()) return last;
    return "exit status " + std::to_string(WEXITSTATUS(part.status));
}

// Frames of its own a part has recorded, from the last progress line in its
// log ("frame N ...", N counted from the show's start); all once it is done.
int64_t FramesDone(const Part& part) {
    if (part.pid < 0 || part.status != 0 || part.finished) return part.finished ? part.range.count : 0;
    std::ifstream in(part.log);
    int64_t frame = part.range.first;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("frame ", 0) == 0) frame = std::strtoll(line.c_str() + 6, nullptr, 10);
    }
    // With first 600 and count 300, a last line "frame 750" gives 150. A log without a progress
    // line yet gives 0, and the clamp keeps a part from counting more than its share.
    return std::clamp<int64_t>(frame - part.range.first, 0, part.range.count);
}

}  // namespace

// The smaller of what the cores and the length allow, and at least 1. With 15 cores and an
// interval of 60, 3600 frames are 60 intervals, so min(3, 6) = 3 parts; 900 frames are 15
// intervals and stay one part.
int AutomaticJobs(int cores, int64_t frames, int64_t keyframeInterval) {
    const int64_t intervals = keyframeInterval > 0 ? frames / keyframeInterval : 0;
    const int64_t byCores = std::clamp(cores / kCoresPerPart, 1, kMostAutomaticParts);
    return static_cast<int>(std::max<int64_t>(1, std::min(byCores, intervals / kLeastIntervalsPerPart)));
}

// Cuts [first, end) into adjoining parts, each but the last a whole number of keyframe intervals
// long. 1000 frames in 3 jobs at interval 60 are 17 intervals, the last one short: shares of 6, 6
// and 5 give 360, 360 and the remaining 280 frames. There are never more parts than intervals, and
// an empty range or a job count or interval below 1 gives none.
std::vector<PartRange> SplitIntoParts(int64_t first, int64_t end, int jobs, int64_t keyframeInterval) {
    std::vector<PartRange> parts;
    const int64_t total = end - first;
    if (total <= 0 || jobs < 1 || keyframeInterval < 1) return parts;
    const int64_t intervals = (total + keyframeInterval - 1) / keyframeInterval;
    const int64_t count = std::min<int64_t>(jobs, intervals);
    int64_t at = first;
    for (int64_t k = 0; k < count; ++k) {
        // The first (intervals % count) parts take one interval more.
        const int64_t share = intervals / count + (k < intervals % count ? 1 : 0);
        const int64_t frames = k + 1 == count ? end - at : share * keyframeInterval;
        parts.push_back({at, frames});
        at += frames;
    }
    return parts;
}

std::vector<std::string> PartArgs(const CaptureOptions& options, const PartRange& part, bool untilEnd,
                                  const std::string& output) {
    std::vector<std::string> args = {"show-capture", "--fps", std::to_string(options.fps), "--size",
                                     std::to_string(options.width) + "x" + std::to_string(options.height)};
    if (options.renderWidth > 0) {
        args.insert(args.end(), {"--render-size",
                                 std::to_string(options.renderWidth) + "x" + std::to_string(options.renderHeight)});
    }
    args.insert(args.end(), {"--from", TimeText(part.first, options.fps)});
    if (!untilEnd) args.insert(args.end(), {"--seconds", TimeText(part.count, options.fps)});
    char timeout[40];
    std::snprintf(timeout, sizeof timeout, "%.17g", options.frameTimeout);
    args.insert(args.end(), {"--frame-timeout", timeout});
    if (options.directReadBack) args.push_back("--direct-readback");
    // Without this the child could choose a number of jobs itself and split its range again.
    args.insert(args.end(), {"--jobs", "1"});
    args.insert(args.end(), {"--output", output});
    return args;
}

std::vector<std::string> JoinArgs(const std::string& listPath, const std::string& audioPath, double audioFrom,
                                  double seconds, const std::string& output) {
    // The list is input 0, and the music, when there is any, input 1; the -map options below rely
    // on that order. "-safe 0" lets the concat demuxer accept absolute paths.
    std::vector<std::string> args = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostats", "-y",
                                     "-f",     "concat",       "-safe",     "0",     "-i",       listPath};
    const bool audio = !audioPath.empty();
    // Put before the music's -i, -ss seeks in the music alone; the video pieces already begin at
    // the right frame.
    if (audio && audioFrom > 0) {
        char from[32];
        std::snprintf(from, sizeof from, "%.6f", audioFrom);
        args.insert(args.end(), {"-ss", from});
    }
    if (audio) args.insert(args.end(), {"-i", audioPath});
    args.insert(args.end(), {"-map", "0:v:0"});
    if (audio) args.insert(args.end(), {"-map", "1:a:0"});
    args.insert(args.end(), {"-c:v", "copy"});
    // The music once over the whole, as one process muxes it: AAC frames do
    // not end where the parts do, so joined soundtracks would click.
    if (audio) {
        // -shortest alone ends a copied video's audio up to a packet late.
        char length[40];
        std::snprintf(length, sizeof length, "%.6f", seconds);
        // apad extends the music with endless silence, so music shorter than the video does not
        // cut it off; -shortest and -t then end the sound.
        args.insert(args.end(),
                    {"-c:a", "aac", "-ar", "48000", "-b:a", "192k", "-af", "apad", "-shortest", "-t", length});
    }
    const std::string ext = fs::path(output).extension().string();
    if (ext == ".mp4" || ext == ".m4v" || ext == ".mov") args.insert(args.end(), {"-movflags", "+faststart"});
    args.push_back(output);
    return args;
}

std::string ConcatList(const std::vector<std::string>& parts) {
    std::string list;
    for (const std::string& part : parts) {
        std::string quoted;
        for (char c : part) {
            // A quote cannot be escaped inside single quotes, so the string is closed, an escaped
            // quote added and the string opened again: it's.mp4 becomes 'it'\''s.mp4'.
            if (c == '\'')
                quoted += "'\\''";
            else
                quoted += c;
        }
        list += "file '" + quoted + "'\n";
    }
    return list;
}

// 15 cores over 4 parts give 3 threads each. The inner max guards the division against 0 jobs, the
// outer one gives a thread even when parts outnumber cores.
int ThreadsPerPart(int cores, int jobs) { return std::max(1, cores / std::max(1, jobs)); }

// Returns 0 once the output is in place, 1 after a failure, and 128 plus the signal number when
// stopped: 130 for SIGINT.
int RecordInParts(const CaptureOptions& options, const std::string& exe, const std::string& ffmpeg,
                  const std::string& output, const std::string& audioPath, int64_t first, int64_t end,
                  bool endIsShowEnd) {
    // Two seconds of frames is the interval here, 60 at 30 fps.
    const std::vector<PartRange> ranges = SplitIntoParts(first, end, options.jobs, 2 * int64_t{options.fps});
    const std::string dir = Beside(output, ".parts-");
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "show-capture: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    cpu_set_t allowed;
    // Counts the cores this process may run on, which can be fewer than the machine has.
    const int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
    const int threads = ThreadsPerPart(cores, static_cast<int>(ranges.size()));
    const std::string ext = fs::path(output).extension().string();

    struct sigaction action = {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    // execve puts caught signals back to their defaults, so the parts do not start with this
    // handler.
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);

    std::vector<Part> parts;
    for (size_t k = 0; k < ranges.size(); ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "part-%03zu", k);
        Part part;
        part.range = ranges[k];
        part.output = dir + "/" + name + ext;
        part.log = dir + "/" + name + ".log";
        part.started = std::chrono::steady_clock::now();
        const bool last = k + 1 == ranges.size();
        part.pid = StartPart(exe, PartArgs(options, part.range, last && endIsShowEnd, part.output), part.log, threads);
        parts.push_back(part);
    }
    std::fprintf(stderr, "show-capture: %zu parts in %zu processes, %d llvmpipe threads each\n", parts.size(),
                 parts.size(), threads);

    // Waits for every part; the first failure or a signal stops the others.
    std::string failure;
    size_t running = parts.size();
    bool stopped = false;
    auto lastProgress = std::chrono::steady_clock::now();
    while (running > 0) {
        // The parts have left this process group, so a Ctrl-C at the terminal does not reach them;
        // it is sent on here, once.
        if (stopSignal != 0 && !stopped) {
            stopped = true;
            for (const Part& p : parts) kill(p.pid, stopSignal);
        }
        int status = 0;
        // Does not block, so that the loop also gets to look at the signal flag and report
        // progress.
        const pid_t done = waitpid(-1, &status, WNOHANG);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) break;
        if (done == 0) {
            usleep(100 * 1000);
            const auto now = std::chrono::steady_clock::now();
            if (now - lastProgress >= std::chrono::seconds(10)) {
                lastProgress = now;
                int64_t frames = 0;
                for (const Part& p : parts) frames += FramesDone(p);
                std::fprintf(stderr, "show-capture: %lld of %lld frames recorded\n", static_cast<long long>(frames),
                             static_cast<long long>(end - first));
            }
            continue;
        }
        auto part = std::find_if(parts.begin(), parts.end(), [done](const Part& p) { return p.pid == done; });
        if (part == parts.end()) continue;
        --running;
        part->status = status;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - part->started).count();
        const size_t index = static_cast<size_t>(part - parts.begin());
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            part->finished = true;
            std::fprintf(stderr, "show-capture: part %zu of %zu (%.2f s to %.2f s) recorded in %.1f s\n", index + 1,
                         parts.size(), FrameTime(part->range.first, options.fps),
                         FrameTime(part->range.first + part->range.count, options.fps), seconds);
            continue;
        }
        // Only the first failure is kept: the parts stopped because of it also end badly, and
        // their reasons would hide the cause.
        if (failure.empty() && stopSignal == 0) {
            char which[96];
            std::snprintf(which, sizeof which, "part %zu of %zu (%.2f s to %.2f s) failed: ", index + 1, parts.size(),
                          FrameTime(part->range.first, options.fps),
                          FrameTime(part->range.first + part->range.count, options.fps));
            failure = which + FailureOf(*part) + "\n";
            for (const Part& p : parts) kill(p.pid, SIGTERM);
        }
    }
    int code = 0;
    if (stopSignal != 0) {
        std::fprintf(stderr, "show-capture: interrupted\n");
        code = 128 + stopSignal;
    } else if (!failure.empty()) {
        std::fprintf(stderr, "show-capture: %s", failure.c_str());
        code = 1;
    } else {
        std::vector<std::string> files;
        for (const Part& p : parts) files.push_back(p.output);
        const std::string list = dir + "/parts.txt";
        // The temporary stream is closed at the end of this statement, so the list is completely
        // written before ffmpeg opens it.
        std::ofstream(list) << ConcatList(files);
        // The extension is repeated after the pid because ffmpeg picks the container by it.
        const std::string incomplete = Beside(output, ".incomplete-") + ext;
        FfmpegProcess join;
        std::string why;
        const auto started = std::chrono::steady_clock::now();
        // ffmpeg reads its input from files, so nothing is written to its pipe and Finish follows
        // Start directly.
        const bool joined = join.Start(ffmpeg,
                                       JoinArgs(list, audioPath, FrameTime(first, options.fps),
                                                FrameTime(end - first, options.fps), incomplete),
                                       &why) &&
                            join.Finish(&why);
        // A signal during the join also discards a file that was joined successfully.
        if (!joined || stopSignal != 0) {
            std::fprintf(stderr, "show-capture: %s\n",
                         stopSignal != 0 ? "interrupted" : ("joining the parts failed: " + why).c_str());
            fs::remove(incomplete, ec);
            code = stopSignal != 0 ? 128 + stopSignal : 1;
        } else {
            // Both names are in one folder, so the rename replaces an earlier output in one step.
            fs::rename(incomplete, output, ec);
            if (ec) {
                std::fprintf(stderr, "show-capture: cannot rename %s to %s: %s\n", incomplete.c_str(), output.c_str(),
                             ec.message().c_str());
                fs::remove(incomplete, ec);
                code = 1;
            } else {
                std::fprintf(stderr, "show-capture: joined in %.1f s; wrote %s (%lld frames, %.2f s at %d fps%s)\n",
                             std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
                             output.c_str(), static_cast<long long>(end - first), FrameTime(end - first, options.fps),
                             options.fps, first > 0 ? (", from " + TimeText(first, options.fps) + " s").c_str() : "");
            }
        }
    }
    // Success, failure and interruption all come through here. The logs go too, which is why a
    // part's reason is read as soon as it fails.
    fs::remove_all(dir, ec);
    return code;
}

}  // namespace capture
