// The two sinks against the real ffmpeg, fed with made-up frames: no show, no GL.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "ffmpeg_args.h"
#include "ffmpeg_process.h"
#include "media_probe.h"
#include "png_sink.h"
#include "program_runner.h"
#include "video_sink.h"

namespace {

using capture_test::DecodePicture;
using capture_test::Picture;
using capture_test::ProbeStreams;
using capture_test::RunProgram;
using capture_test::ScratchDir;
namespace fs = std::filesystem;

// ExpectedFit and the sample points in ExpectQuadrants hold numbers worked out for this size, so a
// change here has to be carried into both.
constexpr int kWidth = 800, kHeight = 600;

struct Rgb {
    int r, g, b;
};

// Quadrants, so that a swapped channel, a flipped row order or a mirrored
// picture all show. `level` tells frames apart. Alpha is 0 everywhere: the back
// buffer's alpha is not part of the picture.
Rgb QuadrantColour(int x, int y, int level) {
    // The middle column and row belong to the right and bottom halves: x = 399 is still left, x =
    // 400 is right.
    bool right = x >= kWidth / 2, bottom = y >= kHeight / 2;
    if (!right && !bottom) return {level, 0, 0};
    if (right && !bottom) return {0, level, 0};
    if (!right && bottom) return {0, 0, level};
    return {level, level, level};
}

// Four bytes per pixel, top row first, with no padding between rows: pixel (1, 2) starts at byte
// (2 * 800 + 1) * 4 = 6404.
std::vector<uint8_t> QuadrantFrame(int level) {
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            Rgb c = QuadrantColour(x, y, level);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            p[0] = static_cast<uint8_t>(c.r);
            p[1] = static_cast<uint8_t>(c.g);
            p[2] = static_cast<uint8_t>(c.b);
            p[3] = 0;
        }
    }
    return rgba;
}

// Frame 0 gives 255, frame 3 gives 135 and frame 6 gives 15. From frame 7 on the value is negative
// and wraps when QuadrantFrame narrows it to a byte, so only frames 0 to 6 can be compared with a
// decoded picture.
int LevelOfFrame(int64_t frame) { return 255 - 40 * static_cast<int>(frame); }

// Where the 800 x 600 picture must land in a frame of each size: aspect kept, centred.
d3d10gl::PixelRect ExpectedFit(int width, int height) {
    // The height decides the scale: 720 / 600 = 1.2 makes the picture 960 wide and leaves (1280 -
    // 960) / 2 = 160 on each side. For 1080 the scale is 1.8, the width 1440 and each bar 240.
    if (width == 1280 && height == 720) return {160, 0, 960, 720};
    if (width == 1920 && height == 1080) return {240, 0, 1440, 1080};
    // Stands for the source's own size, where nothing is scaled. Another output size needs its own
    // line above.
    return {0, 0, kWidth, kHeight};
}

// Checks quadrant centres of the source picture where they land in `picture`, and the bars.
void ExpectQuadrants(const Picture& picture, int level, int tolerance) {
    d3d10gl::PixelRect fit = ExpectedFit(picture.width, picture.height);
    const int points[][2] = {{200, 150}, {600, 150}, {200, 450}, {600, 450}};
    for (const auto& pt : points) {
        // In a 1280 x 720 picture the point (600, 450) lands at 160 + 600 * 960 / 800 = 880 and
        // 450 * 720 / 600 = 540. Quadrant centres lie far from any colour edge, so blur from
        // scaling or from shared chroma does not reach them.
        int x = fit.x + pt[0] * fit.width / kWidth, y = fit.y + pt[1] * fit.height / kHeight;
        Rgb want = QuadrantColour(pt[0], pt[1], level);
        const uint8_t* got = picture.At(x, y);
        SCOPED_TRACE(testing::Message() << "at " << x << "," << y);
        EXPECT_NEAR(got[0], want.r, tolerance);
        EXPECT_NEAR(got[1], want.g, tolerance);
        EXPECT_NEAR(got[2], want.b, tolerance);
    }
    // Two columns next to the picture are left out on each side, since scaling and chroma may
    // bleed over the edge. With a bar of 160 the left check covers columns 0 to 157 and the right
    // one 1122 to 1279, and there every channel must be exactly zero.
    if (fit.x > 0) {
        EXPECT_EQ(picture.LitPixels(0, 0, fit.x - 2, picture.height), 0) << "left bar";
        EXPECT_EQ(picture.LitPixels(fit.x + fit.width + 2, 0, picture.width, picture.height), 0) << "right bar";
    }
}

class FrameSinksTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use ffmpeg_ without
    // checking it again.
    void SetUp() override {
        ffmpeg_ = capture::FindOnPath("ffmpeg");
        ASSERT_FALSE(ffmpeg_.empty()) << "ffmpeg is needed";
    }

    // Makes a 440 Hz tone of the given length. The file name is fixed and -y overwrites it, so a
    // path from an earlier call then holds the newer tone.
    std::string MakeMusic(double seconds) {
        std::string path = dir_ / "music.mp3";
        ProgramResult r = RunProgram({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                                      "sine=frequency=440:duration=" + std::to_string(seconds), path});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return path;
    }

    // Feeds frames 0.. to the sink until it is complete (or `frames` are done).
    void Feed(capture::FrameSink& sink, int64_t frames) {
        // Complete is asked before each frame and Wants before the frame is built, so frames
        // nobody needs cost nothing. The ASSERT below leaves only this helper, not the test that
        // called it; the test's later checks still run.
        for (int64_t k = 0; k < frames && !sink.Complete(k); ++k) {
            if (!sink.Wants(k)) continue;
            std::string error;
            // Built anew for each frame, because Take gets a pointer it can write through.
            std::vector<uint8_t> frame = QuadrantFrame(LevelOfFrame(k));
            ASSERT_TRUE(sink.Take(k, kWidth, kHeight, &frame, &error)) << error;
        }
    }

    using ProgramResult = capture_test::ProgramResult;
    std::string ffmpeg_;
    ScratchDir dir_;
};

TEST_F(FrameSinksTest, PicturesAreTheFirstFramesAtTheirTimesWithExactColours) {
    // At 10 fps, 0.25 s and 0.3 s both fall on frame 3; 0 is frame 0.
    capture::PngSink sink(ffmpeg_, {0, 0.25, 0.3}, 10, kWidth, kHeight, dir_.path());
    EXPECT_TRUE(sink.Wants(0));
    EXPECT_FALSE(sink.Wants(2));
    Feed(sink, 10);
    // Frame 3 is the last one needed, so Feed stops before frame 4 although it was allowed ten.
    ASSERT_TRUE(sink.Complete(4));
    std::string error;
    EXPECT_TRUE(sink.Close(4, &error)) << error;
    // Two frames make three files: frame 3 is written once under the name of each time that falls
    // on it.
    EXPECT_EQ(sink.Written().size(), 3u);

    const struct {
        const char* file;
        int64_t frame;
    } expected[] = {{"frame_000.000.png", 0}, {"frame_000.250.png", 3}, {"frame_000.300.png", 3}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.file);
        Picture picture;
        ASSERT_TRUE(DecodePicture(dir_ / e.file, &picture));
        EXPECT_EQ(picture.width, kWidth);
        EXPECT_EQ(picture.height, kHeight);
        // No tolerance: nothing is scaled at this size and PNG is lossless.
        ExpectQuadrants(picture, LevelOfFrame(e.frame), 0);
    }
}

TEST_F(FrameSinksTest, PicturesArePillarboxedIntoWideSizes) {
    const struct { int width, height; } sizes[] = {{1280, 720}, {1920, 1080}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        // Both sizes write frame_000.000.png into the same directory, so each picture has to be
        // decoded before the next round replaces it. The size checks below would show a file left
        // from the round before.
        capture::PngSink sink(ffmpeg_, {0}, 10, s.width, s.height, dir_.path());
        Feed(sink, 1);
        std::string error;
        ASSERT_TRUE(sink.Close(1, &error)) << error;
        Picture picture;
        ASSERT_TRUE(DecodePicture(dir_ / "frame_000.000.png", &picture));
        EXPECT_EQ(picture.width, s.width);
        EXPECT_EQ(picture.height, s.height);
        ExpectQuadrants(picture, LevelOfFrame(0), 4);
    }
}

// At 10 fps the time 5 s needs frame 50, but only frames 0 to 9 come. Close must fail and name the
// missing time, while the picture already taken stays on disk.
TEST_F(FrameSinksTest, PictureAfterTheShowEndedIsReportedMissing) {
    capture::PngSink sink(ffmpeg_, {0, 5}, 10, kWidth, kHeight, dir_.path());
    Feed(sink, 10);  // the show ends at 0.9 s
    EXPECT_FALSE(sink.Complete(10));
    std::string error;
    EXPECT_FALSE(sink.Close(10, &error));
    EXPECT_NE(error.find("5.000"), std::string::npos) << error;
    EXPECT_TRUE(fs::exists(dir_ / "frame_000.000.png"));
}

struct VideoCase {
    const char* output;
    int width, height;
    double musicSeconds;  // 0: no soundtrack
};

TEST_F(FrameSinksTest, VideoHasEveryFrameAndMusicCutOrPaddedToIt) {
    const VideoCase cases[] = {
        {"long_music.mp4", 800, 600, 5},      // cut to the video
        {"short_music.mp4", 1280, 720, 0.5},  // padded with silence
        {"silent.mkv", 1920, 1080, 0},
    };
    for (const VideoCase& c : cases) {
        SCOPED_TRACE(c.output);
        capture::VideoJob job;
        job.fps = 10;
        job.outputWidth = c.width;
        job.outputHeight = c.height;
        job.outputPath = dir_ / c.output;
        if (c.musicSeconds > 0) job.audioPath = MakeMusic(c.musicSeconds);
        capture::VideoSink sink(ffmpeg_, job, 10, 10);
        // Offers far more frames than the video holds; the sink itself has to say Complete at 10.
        // Levels wrap from frame 7 on, which does no harm because only the first frame's colours
        // are checked.
        Feed(sink, 100);
        EXPECT_TRUE(sink.Complete(10));
        EXPECT_FALSE(sink.Wants(10));
        std::string error;
        ASSERT_TRUE(sink.Close(10, &error)) << error;

        std::vector<capture_test::StreamInfo> streams = ProbeStreams(job.outputPath);
        // ProbeStreams lists streams by index, so this also fixes the order: video first, then the
        // soundtrack if there is one.
        ASSERT_EQ(streams.size(), c.musicSeconds > 0 ? 2u : 1u);
        EXPECT_EQ(streams[0].type, "video");
        EXPECT_EQ(streams[0].codec, "h264");
        EXPECT_EQ(streams[0].pixelFormat, "yuv420p");
        EXPECT_EQ(streams[0].width, c.width);
        EXPECT_EQ(streams[0].height, c.height);
        EXPECT_EQ(streams[0].frames, 10);
        if (c.musicSeconds > 0) {
            EXPECT_EQ(streams[1].type, "audio");
            EXPECT_EQ(streams[1].codec, "aac");
            // Ten frames at 10 fps last 1 s, which both 5 s and 0.5 s of music must come to. AAC
            // is stored in whole blocks of samples, so the length is only close to that.
            EXPECT_NEAR(streams[1].duration, 1.0, 0.05);
        }

        // The first frame decodes to the first picture: colours survive YUV within a few steps.
        std::string still = dir_ / "still.png";
        // DecodePicture takes a file with one stream and one frame only, so the first frame is
        // pulled out as a PNG before it is decoded.
        ProgramResult r = RunProgram({"ffmpeg", "-v", "error", "-y", "-i", job.outputPath, "-frames:v", "1", still});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        Picture picture;
        ASSERT_TRUE(DecodePicture(still, &picture));
        ExpectQuadrants(picture, LevelOfFrame(0), 12);
    }
}

TEST_F(FrameSinksTest, FailedVideoKeepsThePreviousFileAndLeavesNoPart) {
    const std::string output = dir_ / "show.mp4";
    { std::ofstream(output) << "previous recording"; }
    capture::VideoJob job;
    job.fps = 10;
    job.outputPath = output;
    capture::VideoSink sink(ffmpeg_, job, 0, 100);
    std::string error;
    // The second buffer is the right length for 640 x 480, so what Take must refuse is the change
    // of size in mid-video, not a short buffer.
    std::vector<uint8_t> first = QuadrantFrame(100), smaller(640 * 480 * 4);
    ASSERT_TRUE(sink.Take(0, kWidth, kHeight, &first, &error)) << error;
    EXPECT_FALSE(sink.Take(1, 640, 480, &smaller, &error));
    // A refused frame must make the close fail as well; otherwise the incomplete video could
    // replace the earlier recording.
    EXPECT_FALSE(sink.Close(2, &error));
    EXPECT_EQ(capture_test::ReadFile(output), "previous recording");
    // Counts regular files, and the one expected is show.mp4 itself. This test makes no music, so
    // any second file comes from the sink.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir_.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1) << "a partial file was left";
}

TEST_F(FrameSinksTest, FfmpegFailureIsReported) {
    capture::VideoJob job;
    job.outputPath = dir_ / "missing/dir/show.mp4";
    capture::VideoSink sink(ffmpeg_, job, 0, 100);
    std::string error;
    // ffmpeg cannot open its output and exits: a write fails or the close does.
    bool ok = true;
    // The pipe can accept frames before ffmpeg has exited, so it is not fixed which Take fails, or
    // whether one does.
    for (int k = 0; k < 5 && ok; ++k) {
        std::vector<uint8_t> frame = QuadrantFrame(100);
        ok = sink.Take(k, kWidth, kHeight, &frame, &error);
    }
    // Close stands on the left of && so that it runs even after a failed Take; the other way round
    // it would be skipped.
    ok = sink.Close(5, &error) && ok;
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("ffmpeg"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(job.outputPath));
}

}  // namespace
