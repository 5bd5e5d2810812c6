// show-bench-scenes: the show's own frames against the fewest GL calls that
// draw the same. The show runs twice, merging on and off, each in a child
// process of its own (a clean start, and the switch is read at device
// creation); this parent only starts them and prints the table.
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_options.h"
#include "files/scratch_folder.h"
#include "measurement.h"
#include "show_run.h"

namespace fs = std::filesystem;
using namespace scene_bench;

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "show-bench-scenes: %s\n", message.c_str());
    return 1;
}

// Runs this program again with `args`; merging off sets SHOW_DRAW_MERGING=0.
bool RunChild(const std::vector<std::string>& args, bool mergingOff, std::string* error) {
    const pid_t pid = fork();
    if (pid < 0) {
        *error = "cannot start a child process";
        return false;
    }
    if (pid == 0) {
        // The environment changes after the fork, in the child alone, so the parent and the next
        // run are untouched. The merging run clears the variable too, because a value inherited
        // from the caller's shell would otherwise decide it.
        if (mergingOff) {
            setenv("SHOW_DRAW_MERGING", "0", 1);
        } else {
            unsetenv("SHOW_DRAW_MERGING");
        }
        std::vector<char*> argv;
        static char self[] = "show-bench-scenes";
        argv.push_back(self);
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // The /proc link names the running binary itself, so this works from the changed working
        // directory and whatever name the program was started by.
        execv("/proc/self/exe", argv.data());
        // Reached only when execv fails. _exit leaves without flushing the stdio buffers copied
        // from the parent or running its exit handlers, and 127 reaches waitpid as a failed run.
        _exit(127);
    }
    int status = 0;
    // A child ended by a signal has no exit status, so WIFEXITED must be tested before
    // WEXITSTATUS.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "a measuring run failed (its messages are above)";
        return false;
    }
    return true;
}

std::string Number(double v, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// The picture holds four bytes per pixel and PPM takes three, so the fourth is dropped: 8 bytes
// give pixels at p = 0 and 4. The bound p + 3 leaves out an incomplete pixel at the end and copes
// with an empty picture. A file that cannot be opened is passed over.
void WritePpm(const fs::path& path, const WindowFigures& fig) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6\n%d %d\n255\n", fig.width, fig.height);
    for (size_t p = 0; p + 3 < fig.picture.size(); p += 4) std::fwrite(&fig.picture[p], 1, 3, f);
    std::fclose(f);
}

// The first figure of /proc/loadavg: other work on the machine moves every figure here.
std::string LoadAverage() {
    char text[64] = {};
    FILE* f = std::fopen("/proc/loadavg", "r");
    const bool read = f && std::fscanf(f, "%63s", text) == 1;
    if (f) std::fclose(f);
    return read ? text : "unknown";
}

// Row i reads the same index in windows and reference of both runs, so all four vectors must be
// equally long; main checks that before it calls.
void PrintTable(const BenchOptions& options, const std::string& loadAverage, const RunFigures& merged,
                const RunFigures& unmerged) {
    cpu_set_t cpus;
    // Counts the cores this process may run on, which can be fewer than the machine has; the
    // children inherit the same mask. Zero stands for a failed query.
    const int cores = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf(
        "%s, %d cores, LP_NUM_THREADS=%s, load average %s; %d frames per window at %d fps, drawn at"
        " %dx%d\n\n",
        merged.renderer.c_str(), cores, threads ? threads : "(Mesa's default)", loadAverage.c_str(), options.frames,
        options.fps, options.renderWidth, options.renderHeight);
    std::printf(
        "Milliseconds per frame (medians), each run beside its minimal GL frames; the ratio is the\n"
        "median of the ratios of a show frame to the minimal frame drawn right after it.\n\n");
    std::printf("| scene | show time | merged | minimal GL | ratio | unmerged | minimal GL | ratio |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (size_t i = 0; i < merged.windows.size(); ++i) {
        // These medians are printed, but the ratio column is not their quotient. With show frames
        // of 2, 4 and 9 ms against 1, 4 and 3 ms, the pair ratios are 2, 1 and 3 and their median
        // is 2, while the medians 4 and 3 would give 1.33.
        const double m = Median(merged.windows[i].frameMs), mr = Median(merged.reference[i].frameMs);
        const double u = Median(unmerged.windows[i].frameMs), ur = Median(unmerged.reference[i].frameMs);
        std::printf("| %s | %s s | %s | %s | %s× | %s | %s | %s× |\n", SceneName(merged.windows[i].showTime),
                    Number(merged.windows[i].showTime, 1).c_str(), Number(m, 2).c_str(), Number(mr, 2).c_str(),
                    Number(MedianRatio(merged.windows[i].frameMs, merged.reference[i].frameMs), 2).c_str(),
                    Number(u, 2).c_str(), Number(ur, 2).c_str(),
                    Number(MedianRatio(unmerged.windows[i].frameMs, unmerged.reference[i].frameMs), 2).c_str());
    }
    std::printf(
        "\nPer frame, merged / unmerged / minimal GL. Fragments: samples passed in the frame after the\n"
        "window, show (unmerged) / minimal GL; picture: mean colour difference of that frame (0-255)\n"
        "and the lit share of each.\n\n");
    std::printf("| scene | GL calls | draws | state changes | uploads | fragments | picture | merged = unmerged |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (size_t i = 0; i < merged.windows.size(); ++i) {
        const WindowFigures& m = merged.windows[i];
        const WindowFigures& u = unmerged.windows[i];
        const WindowFigures& r = unmerged.reference[i];
        const uint64_t blit = unmerged.blitFragments;
        // The blit to the window is taken out of the show's count. The values are unsigned, so a
        // count below the blit's is held at 0 instead of wrapping round to a huge number.
        const uint64_t showFragments = u.fragments >= blit ? u.fragments - blit : 0;
        PictureDifference diff;
        const bool compared = ComparePictures(u.picture, r.picture, r.width, r.height, &diff);
        // Equal bytes alone do not prove equal pictures: 4x2 and 2x4 pixels fill the same number
        // of bytes. With the width equal too, the height follows.
        const bool same = m.picture == u.picture && m.width == u.width;
        const std::string picture = compared
                                        ? Number(diff.meanAbsolute, 2) + ", lit " + Number(100 * diff.litShareA, 1) +
                                              "% / " + Number(100 * diff.litShareB, 1) + "%"
                                        : "sizes differ";
        // State changes and uploads have no third figure because they are collected only for the
        // show's frames.
        std::printf(
            "| %s | %.0f / %.0f / %.0f | %.0f / %.0f / %.0f | %.0f / %.0f | %.0f / %.0f | %llu / %llu | %s |"
            " %s |\n",
            SceneName(u.showTime), m.glCalls, u.glCalls, r.glCalls, m.draws, u.draws, r.draws, m.stateChanges,
            u.stateChanges, m.bufferUploads, u.bufferUploads, static_cast<unsigned long long>(showFragments),
            static_cast<unsigned long long>(r.fragments), picture.c_str(), same ? "same bytes" : "DIFFERENT");
    }
}

}  // namespace

// With a --measure-show file among the options this is the child: it runs the show once, writes
// the figures there and prints no table. Without one it is the parent, which starts two such
// children in turn and reads their files back.
int main(int argc, char** argv) {
    BenchOptions options;
    std::string error;
    // With argc at 0 there is no program name to skip, and starting at argv + 1 would put the
    // range's start past its end.
    if (!ParseBenchOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), &options, &error)) {
        std::fprintf(stderr, "show-bench-scenes: %s\n\n%s", error.c_str(), BenchUsage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(BenchUsage().c_str(), stdout);
        return 0;
    }
    std::vector<FrameWindow> windows;
    // Parent and child both build the windows from the same options, which lets the parent check
    // the child's counts against its own.
    if (!MakeWindows(options.times, options.frames, options.fps, &windows, &error)) return Fail(error);
    std::error_code ec;
    const fs::path binDir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec || chdir(binDir.c_str()) != 0) return Fail("cannot enter the show's directory " + binDir.string());

    if (!options.measureShow.empty()) {
        RunFigures figures;
        if (!RunShow(windows, options.fps, {options.renderWidth, options.renderHeight}, &figures, &error) ||
            !WriteRunFigures(options.measureShow, figures, &error))
            return Fail(error);
        return 0;
    }
    const platform::ScratchFolder scratch("show-bench-scenes");
    if (!scratch.ok()) return Fail("cannot make a scratch directory");
    const fs::path dir = scratch.path();
    std::string at;
    // Six decimals carry the times to the children: 12.5 and 40 become 12.500000,40.000000.
    for (double t : options.times) {
        if (!at.empty()) at += ',';
        at += Number(t, 6);
    }
    const std::vector<std::string> common = {
        "--at",          at,
        "--frames",      std::to_string(options.frames),
        "--fps",         std::to_string(options.fps),
        "--render-size", std::to_string(options.renderWidth) + "x" + std::to_string(options.renderHeight)};
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = common;
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    const std::string mergedFile = dir / "merged", unmergedFile = dir / "unmerged";
    RunFigures merged, unmerged;
    // Read before the children start, so that their own work is not in the figure.
    const std::string loadAverage = LoadAverage();
    std::fprintf(stderr, "show-bench-scenes: the show and the minimal GL program, merging on...\n");
    bool ok = RunChild(with({"--measure-show", mergedFile}), false, &error);
    if (ok) std::fprintf(stderr, "show-bench-scenes: the show, SHOW_DRAW_MERGING=0...\n");
    ok = ok && RunChild(with({"--measure-show", unmergedFile}), true, &error);
    ok = ok && ReadRunFigures(mergedFile, &merged, &error) && ReadRunFigures(unmergedFile, &unmerged, &error);
    if (!ok) return Fail(error);
    // Writing the pictures and printing the table index these vectors by window without further
    // checks.
    const auto complete = [&](const RunFigures& f) {
        return f.windows.size() == windows.size() && f.reference.size() == windows.size();
    };
    if (!complete(merged) || !complete(unmerged))
        return Fail("a measuring run came back with the wrong number of windows");

    if (!options.picturesDir.empty()) {
        fs::create_directories(options.picturesDir, ec);
        for (size_t i = 0; i < windows.size(); ++i) {
            const std::string stem = std::string(SceneName(windows[i].showTime)) + "-" + Number(windows[i].showTime, 1);
            WritePpm(fs::path(options.picturesDir) / (stem + "-show.ppm"), unmerged.windows[i]);
            WritePpm(fs::path(options.picturesDir) / (stem + "-minimal.ppm"), unmerged.reference[i]);
        }
    }
    PrintTable(options, loadAverage, merged, unmerged);
    return 0;
}
