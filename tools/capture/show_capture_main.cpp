// show-capture: runs the show's own WinMain on a clock that moves by exactly one
// frame per present, without a display, and records what it presents.
#include <SDL.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "capture_options.h"
#include "d3d10/tools.h"
#include "ffmpeg_process.h"
#include "files/data_file.h"
#include "frame_recorder.h"
#include "frame_schedule.h"
#include "frame_watchdog.h"
#include "part_jobs.h"
#include "png_sink.h"
#include "progress_meter.h"
#include "video_sink.h"
#include "win32/platform_clock.h"
#include "win32/windows.h"

namespace fs = std::filesystem;
using namespace capture;

namespace {

constexpr double kShowSeconds = 120;  // the show ends itself on its first frame past this

// The frame in which the show ends itself, the last it presents.
int64_t LastShowFrame(int fps) {
    int64_t frame = FirstFrameAtOrAfter(kShowSeconds, fps);
    if (FrameTime(frame, fps) <= kShowSeconds) ++frame;
    return frame;
}
constexpr double kStartUpLimit = 60;  // seconds the start-up and first frame may take at least

char instanceMarker;  // any address serves as the instance handle

volatile std::sig_atomic_t interruptSignal = 0;
FrameSink* volatile abandonOnExit = nullptr;  // what an ending at once must clean up
std::atomic<bool> endingAtOnce{false};
bool progressOnTerminal = false;  // a progress line may be open, without its newline

// Ends the process now, from any thread or a signal handler: ffmpeg is killed
// and what is not complete removed first. Only async-signal-safe calls.
[[noreturn]] void EndAtOnce(const char* line, size_t length, int code) {
    if (endingAtOnce.exchange(true)) {
        while (true) pause();  // another thread is ending the process
    }
    if (abandonOnExit != nullptr) abandonOnExit->AbandonNow();
    if (progressOnTerminal) (void)!write(STDERR_FILENO, "\n", 1);
    (void)!write(STDERR_FILENO, line, length);
    _exit(code);
}

volatile std::sig_atomic_t showEnded = 0;

// The first Ctrl-C (or SIGTERM, SIGHUP) ends the show at the next frame, so that
// no half-written file is left. One after the show has ended, or a second while
// it stops, ends the program at once, still leaving nothing.
void OnInterrupt(int signalNumber) {
    if (interruptSignal == 0 && showEnded == 0) {
        interruptSignal = signalNumber;
        return;
    }
    static const char line[] = "show-capture: interrupted\n";
    EndAtOnce(line, sizeof line - 1, 128 + (interruptSignal != 0 ? interruptSignal : signalNumber));
}

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

void CatchInterrupts() {
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESTART;  // the show's own calls go on as with signal()
    sigemptyset(&action.sa_mask);
    for (int s : kInterrupts) sigaddset(&action.sa_mask, s);
    for (int s : kInterrupts) sigaction(s, &action, nullptr);
}

// The outcome is settled and nothing is left to remove: the exit code stays
// the one that says so.
void IgnoreInterrupts() {
    for (int s : kInterrupts) signal(s, SIG_IGN);
    abandonOnExit = nullptr;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "show-capture: %s\n", message.c_str());
    return 1;
}

// Only the platform underneath changes: no window on any display, no sound
// device, and the stepped clock.
void PrepareHeadlessPlatform(int fps) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A message box on a desktop would wait for a click that never comes; without
    // a display the platform prints it to stderr and goes on.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    platform::UseSteppedClock(fps, 1);
}

}  // namespace

int main(int argc, char** argv) {
    CaptureOptions options;
    std::string error;
    if (!ParseCaptureOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), &options, &error)) {
        std::fprintf(stderr, "show-capture: %s\n\n%s", error.c_str(), UsageText().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    }
    if (!options.WritesPngs() && FirstFrameAtOrAfter(options.fromSeconds, options.fps) > LastShowFrame(options.fps)) {
        std::fprintf(stderr, "show-capture: --from %g is after the show's end (%g s)\n\n%s", options.fromSeconds,
                     FrameTime(LastShowFrame(options.fps), options.fps), UsageText().c_str());
        return 2;
    }
    if (options.jobs > 1 && options.WritesPngs()) {
        std::fprintf(stderr, "show-capture: --jobs records a video in parts; --frames-at writes single pictures\n\n%s",
                     UsageText().c_str());
        return 2;
    }
    PrepareHeadlessPlatform(options.fps);
    // A drawing GL cannot hold is a bad option too. Every GL 3.3 takes 1024.
    int renderWidth = 0, renderHeight = 0;
    RenderSizeOf(options, &renderWidth, &renderHeight);
    if (std::max(renderWidth, renderHeight) > 1024) {
        const int limit = d3d10gl::GlSizeLimit();
        if (limit > 0 && std::max(renderWidth, renderHeight) > limit) {
            std::fprintf(stderr, "show-capture: %s\n\n%s", RenderSizeAboveLimit(options, limit).c_str(),
                         UsageText().c_str());
            return 2;
        }
    }
    d3d10gl::SetRenderSize({renderWidth, renderHeight});
    d3d10gl::SetWindowUnseen(true);  // frames are taken from the back buffer
    const std::string ffmpeg = FindOnPath("ffmpeg");
    if (ffmpeg.empty()) {
        return Fail("ffmpeg was not found on the PATH; it encodes the recording (Debian: apt-get install ffmpeg)");
    }
    // The show finds its files as it does on its own: the current folder
    // first, then beside the program, then ../share/show.
    std::error_code ec;
    const std::string output = fs::absolute(options.output, ec).lexically_normal().string();
    const std::string pngDir = fs::absolute(options.pngDir, ec).lexically_normal().string();
    if (options.WritesPngs()) {
        fs::create_directories(pngDir, ec);
        if (!fs::is_directory(pngDir)) return Fail("cannot make the directory " + pngDir + ": " + ec.message());
    }
    std::unique_ptr<FrameSink> sink;
    if (options.WritesPngs()) {
        sink = std::make_unique<PngSink>(ffmpeg, options.framesAt, options.fps, options.width, options.height, pngDir);
    } else {
        VideoJob job;
        job.fps = options.fps;
        job.outputWidth = options.width;
        job.outputHeight = options.height;
        job.outputPath = output;
        // Found where the show finds it, an installed share/show included. A
        // file that fails to open is named by the show's own sound layer, once;
        // one ffmpeg cannot decode, by the video sink.
        platform::DataFile music = platform::DataFile::Open("1.mp3", size_t{64} << 20);
        if (music.ok()) job.audioPath = fs::absolute(music.path(), ec).string();
        // SHOW_CAPTURE_MUSIC=0: the video alone, as the parts of a recording in
        // parts are made (the music goes in once, at the join).
        if (const char* music = std::getenv("SHOW_CAPTURE_MUSIC"); music != nullptr && std::string(music) == "0") {
            job.audioPath.clear();
        }
        // Frame k of a recording from S is the show's frame first + k, and its
        // sound the music from that frame's time.
        const int64_t first = FirstFrameAtOrAfter(options.fromSeconds, options.fps);
        job.audioFrom = FrameTime(first, options.fps);
        const int64_t limit = options.seconds > 0 ? first + FirstFrameAtOrAfter(options.seconds, options.fps) : 0;
        const int64_t expected = limit > 0 ? limit : LastShowFrame(options.fps) + 1;
        CaptureOptions parts = options;
        if (parts.jobs == 0) {
            cpu_set_t allowed;
            const int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
            parts.jobs = AutomaticJobs(cores, expected - first, 2 * int64_t{options.fps});
        }
        if (parts.jobs > 1) {
            // The parts write under their own names; the output is held as one
            // process's would be.
            OutputClaim claim;
            if (!claim.Take(output, &error)) return Fail(error);
            const std::string exe = fs::read_symlink("/proc/self/exe", ec).string();
            return RecordInParts(parts, exe, ffmpeg, output, job.audioPath, first, expected, limit == 0);
        }
        auto video = std::make_unique<VideoSink>(ffmpeg, job, limit, expected);
        video->StartAt(first);
        video->WatchInterrupt(&interruptSignal);
        sink = std::move(video);
    }

    // Caught before the output is held, so that a Ctrl-C from here on leaves no lock behind.
    CatchInterrupts();
    if (!sink->Claim(&error)) return Fail(error);

    progressOnTerminal = isatty(STDERR_FILENO) == 1;
    ProgressMeter meter(stderr, progressOnTerminal, options.fps, sink->ExpectedFrames());
    abandonOnExit = sink.get();
    // A hung device never returns to this thread: the watchdog's thread ends the
    // process itself, leaving no part of a file.
    FrameWatchdog watchdog(options.frameTimeout, std::max(options.frameTimeout, kStartUpLimit),
                           [](const std::string& reason) {
                               const std::string line = "show-capture: " + reason + "; stopped, no file written\n";
                               EndAtOnce(line.c_str(), line.size(), 1);
                           });
    FrameRecorder recorder(sink.get(), &meter, &interruptSignal, options.directReadBack, &watchdog);
    // SHOW_CAPTURE_STEP=0 draws the frames that are not recorded too, as
    // before stepping: to measure drawing alone, or to check stepping.
    if (const char* step = std::getenv("SHOW_CAPTURE_STEP"); step == nullptr || std::string(step) != "0") {
        // With --frames-at, --from is where drawing starts.
        const bool drawFrom = options.WritesPngs() && options.fromSeconds > 0;
        recorder.StepUnwantedFrames(drawFrom ? FirstFrameAtOrAfter(options.fromSeconds, options.fps) : INT64_MAX);
    }
    d3d10gl::SetPresentObserver(&FrameRecorder::OnPresent, &recorder);
    char commandLine[] = "";
    const int showResult = WinMain(reinterpret_cast<HINSTANCE>(&instanceMarker), nullptr, commandLine, SW_SHOWDEFAULT);
    d3d10gl::SetPresentObserver(nullptr, nullptr);
    showEnded = 1;
    recorder.Finish();
    watchdog.Stop();

    const int64_t frames = recorder.FramesPresented();
    meter.Finish(frames);
    std::string failure;
    if (interruptSignal != 0) {
        failure = "interrupted";
    } else if (frames == 0) {
        failure = "the show did not start: it presented no frame (its messages are above)";
    } else if (recorder.Failed()) {
        failure = recorder.Failure();
    } else if (showResult != 0) {
        failure = "the show ended with code " + std::to_string(showResult);
    }
    if (!failure.empty()) {
        sink->Abandon();
        IgnoreInterrupts();
        Fail(failure);
        return interruptSignal != 0 ? 128 + interruptSignal : 1;
    }
    const bool closed = sink->Close(frames, &failure);
    IgnoreInterrupts();
    if (!closed) return Fail(failure);

    if (auto* pngs = dynamic_cast<PngSink*>(sink.get())) {
        for (const std::string& line : pngs->Written()) std::fprintf(stderr, "%s\n", line.c_str());
    } else {
        const int64_t first = FirstFrameAtOrAfter(options.fromSeconds, options.fps);
        const int64_t recorded = frames - first;
        if (first == 0) {
            std::fprintf(stderr, "show-capture: wrote %s (%lld frames, %.2f s at %d fps)\n", output.c_str(),
                         static_cast<long long>(recorded), FrameTime(recorded, options.fps), options.fps);
        } else {
            std::fprintf(stderr, "show-capture: wrote %s (%lld frames, %.2f s at %d fps, from %.3f s)\n",
                         output.c_str(), static_cast<long long>(recorded), FrameTime(recorded, options.fps),
                         options.fps, FrameTime(first, options.fps));
        }
    }
    return 0;
}
