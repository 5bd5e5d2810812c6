// The built show-capture, run as a user would: the whole show underneath, on
// the stepped clock. Low frame rates keep the runs short; pictures depend on
// the frame rate (the cameras move by a step per frame) but not on anything else.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "media_probe.h"
#include "program_runner.h"

namespace {

using capture_test::CapturePath;
using capture_test::DecodePicture;
using capture_test::Picture;
using capture_test::ProgramResult;
using capture_test::RunCapture;
using capture_test::RunProgram;
using capture_test::ScratchDir;
namespace fs = std::filesystem;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each bad command line is a unit case of capture_options_test.cpp; this is
// what the program makes of one.
TEST(CaptureProgramTest, BadOptionsGiveUsageAndExitCode2) {
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"--fps", "0"}, "show-capture: --fps: '0' is not"},
        {{"--size", "1921x1080"}, "show-capture: --size: '1921x1080' is not an even WxH from 320x240 to 3840x2160"},
        {{"--jobs", "65"}, "show-capture: --jobs: '65' is not a whole number from 1 to 64"},
        {{"--output", std::string(120 * 1024, 'x')}, "show-capture: --output: '" + std::string(60, 'x') + "...' must"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ProgramResult r = RunCapture(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err.rfind(c.line, 0), 0u) << r.err;
        EXPECT_TRUE(Contains(r.err, "Usage: show-capture")) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(CaptureProgramTest, HelpGoesToStdout) {
    ProgramResult r = RunCapture({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(Contains(r.out, "Usage: show-capture")) << r.out;
    EXPECT_TRUE(Contains(r.out, "--frames-at"));
}

// As show --version does: one line, the project's version, exit 0.
TEST(CaptureProgramTest, VersionGoesToStdout) {
    ProgramResult r = RunCapture({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.rfind("show-capture ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find_first_of("0123456789"), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST(CaptureProgramTest, MissingFfmpegIsNamed) {
    ScratchDir emptyPath;
    ScratchDir work;
    ProgramResult r = RunCapture({"--output", work / "show.mp4"}, {{"PATH", emptyPath.path()}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Contains(r.err, "ffmpeg was not found")) << r.err;
    EXPECT_FALSE(fs::exists(work / "show.mp4"));
}

TEST(CaptureProgramTest, ShortCaptureIsAnH264FileOfTheExpectedFrames) {
    ScratchDir work;
    const std::string output = work / "short.mp4";
    ProgramResult r = RunCapture({"--fps", "10", "--seconds", "3", "--output", output});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(Contains(r.err, "\r")) << "progress must be plain lines when stderr is not a terminal";

    std::vector<capture_test::StreamInfo> streams = capture_test::ProbeStreams(output);
    const bool music = fs::exists(std::string(SHOW_BIN_DIR) + "/1.mp3");
    ASSERT_EQ(streams.size(), music ? 2u : 1u) << r.err;
    EXPECT_EQ(streams[0].codec, "h264");
    EXPECT_EQ(streams[0].pixelFormat, "yuv420p");
    EXPECT_EQ(streams[0].width, 800);
    EXPECT_EQ(streams[0].height, 600);
    EXPECT_EQ(streams[0].frames, 30);  // show times 0.0 to 2.9
    if (music) {
        EXPECT_EQ(streams[1].codec, "aac");
        EXPECT_NEAR(streams[1].duration, 3.0, 0.05);
    }
}

TEST(CaptureProgramTest, ShowThatCannotStartFailsTheCapture) {
    // The program alone, run from its folder, away from the show's files:
    // start-up fails on the first one.
    ScratchDir lonely;
    fs::copy_file(CapturePath(), lonely / "show-capture");
    ScratchDir work;
    ProgramResult r = capture_test::RunProgramIn(
        lonely.path(), {lonely / "show-capture", "--seconds", "1", "--output", work / "show.mp4"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Contains(r.err, "the show did not start")) << r.err;
    EXPECT_TRUE(Contains(r.err, "Error")) << "the show's own message box should be on stderr:\n" << r.err;
    EXPECT_FALSE(fs::exists(work / "show.mp4"));
}

TEST(CaptureProgramTest, InterruptedCaptureLeavesNoFile) {
    ScratchDir work;
    capture_test::RunningProgram capture({CapturePath(), "--fps", "10", "--output", work / "show.mp4"});
    ASSERT_TRUE(capture.Started());
    // Interrupt once ffmpeg is writing, that is, once frames are flowing (the
    // output's lock beside it comes before).
    bool writing = false;
    for (int i = 0; i < 600 && !writing; ++i) {
        for (const auto& entry : fs::directory_iterator(work.path()))
            writing = writing || entry.path().filename().string().find(".incomplete-") != std::string::npos;
        if (!writing) usleep(100 * 1000);
    }
    ASSERT_TRUE(writing) << "ffmpeg never started";
    capture.Signal(SIGINT);
    ProgramResult r = capture.Wait();
    EXPECT_EQ(r.exitCode, 128 + SIGINT) << r.err;
    EXPECT_TRUE(Contains(r.err, "interrupted")) << r.err;
    EXPECT_TRUE(fs::is_empty(work.path())) << "a partial or unfinished file was left";
}

struct FrameExpectation {
    const char* file;
    bool black;
};

TEST(CaptureProgramTest, ScenesAreLitAndWindowEdgesAreBlack) {
    ScratchDir shots;
    ProgramResult r = RunCapture({"--fps", "10", "--frames-at", "0,12,40,60,100", "--png-dir", shots.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // No scene runs on a window's edge: those frames stay cleared.
    const FrameExpectation frames[] = {
        {"frame_000.000.png", true},  {"frame_012.000.png", false}, {"frame_040.000.png", true},
        {"frame_060.000.png", false}, {"frame_100.000.png", false},
    };
    for (const FrameExpectation& f : frames) {
        SCOPED_TRACE(f.file);
        Picture picture;
        ASSERT_TRUE(DecodePicture(shots / f.file, &picture));
        EXPECT_EQ(picture.width, 800);
        EXPECT_EQ(picture.height, 600);
        if (f.black) {
            EXPECT_EQ(picture.LitPixels(), 0);
        } else {
            EXPECT_GT(picture.LitPixels(), 500);  // the sparsest, the finale at 100 s, lights about 3000
        }
    }
}

TEST(CaptureProgramTest, SameShowTimeGivesTheSamePicture) {
    // The second run also reads back an earlier frame: reading must not change the show.
    ScratchDir first, second;
    ProgramResult a = RunCapture({"--fps", "10", "--frames-at", "12", "--png-dir", first.path()});
    ProgramResult b = RunCapture({"--fps", "10", "--frames-at", "6,12", "--png-dir", second.path()});
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    Picture pa, pb;
    ASSERT_TRUE(DecodePicture(first / "frame_012.000.png", &pa));
    ASSERT_TRUE(DecodePicture(second / "frame_012.000.png", &pb));
    EXPECT_GT(pa.LitPixels(), 0);
    EXPECT_TRUE(pa.rgb == pb.rgb) << "frames at 12 s differ between two runs";
}

TEST(CaptureProgramTest, FrameTooSlowStopsTheCaptureAndLeavesNoFile) {
    // No frame of the show takes less than a microsecond: the frame after the
    // first trips the watchdog, with ffmpeg started on the first (read directly,
    // so that it reaches ffmpeg at once).
    ScratchDir work;
    ProgramResult r = RunCapture({"--fps", "10", "--seconds", "5", "--frame-timeout", "0.000001", "--direct-readback",
                                  "--output", work / "show.mp4"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Contains(r.err, " took longer than 1e-06 s")) << r.err;
    EXPECT_FALSE(Contains(r.err, "frame 0 ")) << "the start-up has a limit of its own:\n" << r.err;
    EXPECT_TRUE(Contains(r.err, "no file written")) << r.err;
    EXPECT_TRUE(fs::is_empty(work.path())) << "a partial or unfinished file was left";
}

TEST(CaptureProgramTest, PipelinedAndDirectReadBackGiveTheSameFrames) {
    // Runs of consecutive frames keep reads in flight while the next frames draw.
    const std::string times = "12,12.1,12.2,60,60.1,60.2,100,100.1,100.2";
    ScratchDir pipelined, direct;
    ProgramResult a = RunCapture({"--fps", "10", "--frames-at", times, "--png-dir", pipelined.path()});
    ProgramResult b =
        RunCapture({"--fps", "10", "--frames-at", times, "--png-dir", direct.path(), "--direct-readback"});
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    const char* files[] = {"frame_012.000.png", "frame_012.100.png", "frame_012.200.png",
                           "frame_060.000.png", "frame_060.100.png", "frame_060.200.png",
                           "frame_100.000.png", "frame_100.100.png", "frame_100.200.png"};
    Picture previous;
    for (const char* file : files) {
        SCOPED_TRACE(file);
        Picture pa, pb;
        ASSERT_TRUE(DecodePicture(pipelined / file, &pa));
        ASSERT_TRUE(DecodePicture(direct / file, &pb));
        EXPECT_GT(pa.LitPixels(), 0);
        EXPECT_TRUE(pa.rgb == pb.rgb) << "the two read-backs differ";
        // Neighbours differ, so a frame handed on under its neighbour's time shows.
        EXPECT_FALSE(pa.rgb == previous.rgb) << "same picture as the frame before";
        previous = pa;
    }
}

}  // namespace
