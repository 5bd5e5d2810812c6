// Recordings from a later show time (--from) and in parts (--jobs): how the
// frames are split, and the built show-capture's files against one process's.
// Low frame rates keep the runs short.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "media_probe.h"
#include "part_jobs.h"
#include "program_runner.h"

namespace {

using capture::PartRange;
using capture_test::ProgramResult;
using capture_test::RunCapture;
using capture_test::RunProgram;
using capture_test::ScratchDir;
namespace fs = std::filesystem;

struct SplitCase {
    const char* name;
    int64_t first, end;
    int jobs;
    std::vector<PartRange> parts;
};

TEST(CapturePartsTest, PartsStartOnKeyframesAndCoverEveryFrameOnce) {
    const SplitCase cases[] = {
        {"even", 0, 480, 2, {{0, 240}, {240, 240}}},
        {"the first parts take the odd interval", 0, 600, 2, {{0, 360}, {360, 240}}},
        {"the last part ends with the show", 0, 7202, 4, {{0, 1920}, {1920, 1800}, {3720, 1800}, {5520, 1682}}},
        {"counted from --from", 3000, 3600, 2, {{3000, 360}, {3360, 240}}},
        {"fewer intervals than jobs", 0, 150, 4, {{0, 120}, {120, 30}}},
        {"one job", 120, 500, 1, {{120, 380}}},
        {"nothing to record", 500, 500, 3, {}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PartRange> parts = capture::SplitIntoParts(c.first, c.end, c.jobs, 120);
        ASSERT_EQ(parts.size(), c.parts.size());
        for (size_t k = 0; k < parts.size(); ++k) {
            EXPECT_EQ(parts[k].first, c.parts[k].first) << k;
            EXPECT_EQ(parts[k].count, c.parts[k].count) << k;
            EXPECT_EQ((parts[k].first - c.first) % 120, 0) << "part " << k << " starts between keyframes";
        }
    }
}

TEST(CapturePartsTest, APartsCommandLineNamesItsFramesExactly) {
    capture::CaptureOptions options;
    options.fps = 30;
    options.width = 1920;
    options.height = 1080;
    // 0.1 s steps that do not add up in binary: the times must still read back as the frames.
    const PartRange part{3, 7};
    const std::vector<std::string> args = capture::PartArgs(options, part, false, "/tmp/p.mp4");
    auto after = [&](const std::string& name) {
        for (size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == name) return args[i + 1];
        return std::string();
    };
    EXPECT_EQ(after("--size"), "1920x1080");
    EXPECT_EQ(after("--output"), "/tmp/p.mp4");
    EXPECT_EQ(after("--jobs"), "1") << "a part is one process";
    EXPECT_EQ(std::stod(after("--from")), 3.0 / 30);
    EXPECT_EQ(std::stod(after("--seconds")), 7.0 / 30);
    const std::vector<std::string> last = capture::PartArgs(options, part, true, "/tmp/p.mp4");
    EXPECT_EQ(std::find(last.begin(), last.end(), "--seconds"), last.end()) << "the last part runs to the end";
}

TEST(CapturePartsTest, TheDefaultIsAPartForFiveCoresOfTwentySecondsAtLeast) {
    const struct {
        int cores;
        int64_t frames;
        int parts;
    } cases[] = {
        {15, 7202, 3}, {16, 7202, 3}, {32, 7202, 4}, {2, 7202, 1}, {4, 7202, 1}, {15, 1200, 1},  // 20 s: one part
        {15, 2400, 2},                                                                           // 40 s: two of 20 s
        {15, 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(capture::AutomaticJobs(c.cores, c.frames, 120), c.parts) << c.cores << " cores, " << c.frames;
    }
}

TEST(CapturePartsTest, TheConcatListQuotesEveryName) {
    EXPECT_EQ(capture::ConcatList({"/a/part-000.mp4", "/it's/b.mp4"}),
              "file '/a/part-000.mp4'\nfile '/it'\\''s/b.mp4'\n");
    EXPECT_EQ(capture::ThreadsPerPart(15, 2), 7);
    EXPECT_EQ(capture::ThreadsPerPart(2, 4), 1);
}

// ffmpeg's SSIM of two videos over all their frames ("All:").
double Ssim(const std::string& a, const std::string& b) {
    ProgramResult r =
        RunProgram({"ffmpeg", "-hide_banner", "-i", a, "-i", b, "-lavfi", "[0:v][1:v]ssim", "-f", "null", "-"});
    const size_t at = r.err.rfind("All:");
    return at == std::string::npos ? -1 : std::stod(r.err.substr(at + 4));
}

// The show times of the keyframes, as ffprobe reads them.
std::vector<double> KeyframeTimes(const std::string& path) {
    ProgramResult r = RunProgram({"ffprobe", "-v", "error", "-select_streams", "v", "-show_entries",
                                  "packet=pts_time,flags", "-of", "csv=p=0", path});
    std::vector<double> times;
    size_t start = 0;
    while (start < r.out.size()) {
        size_t end = r.out.find('\n', start);
        const std::string line = r.out.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.find(",K") != std::string::npos) times.push_back(std::stod(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return times;
}

// Mono samples at 44.1 kHz of `seconds` of a file's sound from `from` s.
std::vector<float> DecodeSound(const std::string& path, double from, double seconds) {
    ProgramResult r = RunProgram({"ffmpeg", "-v", "error", "-ss", std::to_string(from), "-t", std::to_string(seconds),
                                  "-i", path, "-ac", "1", "-ar", "44100", "-f", "f32le", "pipe:1"});
    std::vector<float> samples(r.out.size() / sizeof(float));
    if (!samples.empty()) std::memcpy(samples.data(), r.out.data(), samples.size() * sizeof(float));
    return samples;
}

// The lag (in samples, within +-range) at which `heard` best matches
// `reference`, and the normalised correlation there.
std::pair<int, double> BestLag(const std::vector<float>& heard, const std::vector<float>& reference, int range) {
    const int length = static_cast<int>(std::min(heard.size(), reference.size())) - 2 * range;
    int best = 0;
    double bestScore = -2;
    for (int lag = -range; lag <= range && length > 0; ++lag) {
        double dot = 0, a = 0, b = 0;
        for (int i = range; i < range + length; ++i) {
            const double x = heard[i], y = reference[i + lag];
            dot += x * y;
            a += x * x;
            b += y * y;
        }
        const double score = a > 0 && b > 0 ? dot / std::sqrt(a * b) : 0;
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return {best, bestScore};
}

// A recording from 38 s: its first frame is the show's at 38 s (as --frames-at
// draws it, byte for byte the same as a run that draws every frame), and its
// sound the music from 38 s.
TEST(CapturePartsTest, AVideoFromALaterTimeShowsThatTimeAndItsMusic) {
    ScratchDir work;
    ProgramResult r = RunCapture({"--fps", "10", "--from", "38", "--seconds", "4", "--output", work / "from.mp4"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("(40 frames, 4.00 s at 10 fps, from 38.000 s)"), std::string::npos) << r.err;
    ProgramResult shots = RunCapture({"--fps", "10", "--frames-at", "38,39", "--png-dir", work.path()});
    ASSERT_EQ(shots.exitCode, 0) << shots.err;

    std::vector<capture_test::StreamInfo> streams = capture_test::ProbeStreams(work / "from.mp4");
    const bool music = fs::exists(std::string(SHOW_BIN_DIR) + "/1.mp3");
    ASSERT_EQ(streams.size(), music ? 2u : 1u);
    EXPECT_EQ(streams[0].frames, 40);
    ASSERT_EQ(RunProgram({"ffmpeg", "-v", "error", "-i", work / "from.mp4", "-vf", "select=eq(n\\,0)+eq(n\\,10)",
                          "-vsync", "0", "-y", work / "video_%d.png"})
                  .exitCode,
              0);
    capture_test::Picture first, second, at38, at39;
    ASSERT_TRUE(capture_test::DecodePicture(work / "video_1.png", &first));
    ASSERT_TRUE(capture_test::DecodePicture(work / "video_2.png", &second));
    ASSERT_TRUE(capture_test::DecodePicture(work / "frame_038.000.png", &at38));
    ASSERT_TRUE(capture_test::DecodePicture(work / "frame_039.000.png", &at39));
    // Encoding moves pixels a little; another frame moves them a lot.
    EXPECT_LT(capture_test::MeanDifference(first, at38), 2.0);
    EXPECT_LT(capture_test::MeanDifference(second, at39), 2.0);
    EXPECT_GT(capture_test::MeanDifference(first, at39), 4 * capture_test::MeanDifference(first, at38));

    if (music) {
        EXPECT_NEAR(streams[1].duration, 4.0, 0.05);
        const std::vector<float> heard = DecodeSound(work / "from.mp4", 0, 1.0);
        const std::vector<float> reference = DecodeSound(std::string(SHOW_BIN_DIR) + "/1.mp3", 38, 1.0);
        const auto [lag, correlation] = BestLag(heard, reference, 441);
        EXPECT_LE(std::abs(lag), 22) << "the sound is " << lag / 44.1 << " ms away from the music at 38 s";
        EXPECT_GT(correlation, 0.9);
    }
}

// Two processes give the frames of one at the same times: a keyframe every
// 2 s from the start as one process puts them, each part's pictures the same
// before encoding, so the two files differ by the encoder alone.
TEST(CapturePartsTest, PartsJoinedAreTheFramesOfOneProcess) {
    ScratchDir work;
    const std::vector<std::string> span = {"--fps", "10", "--from", "38", "--seconds", "5"};
    std::vector<std::string> one = span, two = span;
    one.insert(one.end(), {"--output", work / "one.mp4"});
    two.insert(two.end(), {"--jobs", "2", "--output", work / "two.mp4"});
    ProgramResult a = RunCapture(one);
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ProgramResult b = RunCapture(two);
    ASSERT_EQ(b.exitCode, 0) << b.err;
    EXPECT_NE(b.err.find("2 parts in 2 processes"), std::string::npos) << b.err;

    std::vector<capture_test::StreamInfo> ones = capture_test::ProbeStreams(work / "one.mp4");
    std::vector<capture_test::StreamInfo> twos = capture_test::ProbeStreams(work / "two.mp4");
    ASSERT_EQ(twos.size(), ones.size());
    EXPECT_EQ(twos[0].frames, 50);
    EXPECT_EQ(twos[0].frames, ones[0].frames);
    EXPECT_NEAR(twos[0].duration, ones[0].duration, 1e-6);
    if (twos.size() == 2) {
        EXPECT_NEAR(twos[1].duration, ones[1].duration, 0.03);
    }
    EXPECT_EQ(KeyframeTimes(work / "two.mp4"), (std::vector<double>{0, 2, 4}));
    EXPECT_EQ(KeyframeTimes(work / "two.mp4"), KeyframeTimes(work / "one.mp4"));
    // ultrafast at CRF 15 keeps an SSIM of 0.996 against the pictures drawn; two
    // of its encodings of the same pictures are closer still.
    EXPECT_GT(Ssim(work / "two.mp4", work / "one.mp4"), 0.996);
    // The parts and their list are gone; the output is all that is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(work.path()), fs::directory_iterator()), 2);
}

}  // namespace
