// Captures at upload sizes, run as a user would: drawn at the picture's own
// 4:3 area, pillarboxed in black, and tagged as upload sites expect.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "media_probe.h"
#include "program_runner.h"

namespace {

using capture_test::DecodePicture;
using capture_test::Picture;
using capture_test::ProgramResult;
using capture_test::RunCapture;
using capture_test::RunProgram;
using capture_test::ScratchDir;
namespace fs = std::filesystem;

// The 4:3 area of a 1920 x 1080 frame.
constexpr int kAreaX = 240, kAreaWidth = 1440, kHeight = 1080, kWidth = 1920;

// Top-level boxes of an MP4 file, in order.
std::vector<std::string> TopLevelBoxes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> boxes;
    uint64_t at = 0;
    while (boxes.size() < 32) {
        unsigned char head[16];
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(head), 8)) break;
        uint64_t size = (uint64_t{head[0]} << 24) | (head[1] << 16) | (head[2] << 8) | head[3];
        boxes.emplace_back(reinterpret_cast<char*>(head) + 4, 4);
        if (size == 1) {
            if (!in.read(reinterpret_cast<char*>(head) + 8, 8)) break;
            size = 0;
            for (int i = 8; i < 16; ++i) size = (size << 8) | head[i];
        }
        if (size < 8) break;
        at += size;
    }
    return boxes;
}

std::string Probe(const std::vector<std::string>& args) {
    std::vector<std::string> command = {"ffprobe", "-v", "error"};
    command.insert(command.end(), args.begin(), args.end());
    ProgramResult r = RunProgram(command);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

TEST(CaptureSizeTest, DrawnAtTheAreaIsSharperThanTheShowsPictureScaledUp) {
    // The field of cubes: edges of cubes and floor lines, seen from two places.
    const std::string times = "50,60";
    ScratchDir sharp, scaled;
    ProgramResult a = RunCapture({"--size", "1080p", "--fps", "10", "--frames-at", times, "--png-dir", sharp.path()});
    ProgramResult b = RunCapture({"--size", "1080p", "--render-size", "800x600", "--fps", "10", "--frames-at", times,
                                  "--png-dir", scaled.path()});
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    EXPECT_NE(a.err.find("drawn at 1440x1080"), std::string::npos) << a.err;
    EXPECT_NE(b.err.find("drawn at 800x600"), std::string::npos) << b.err;
    for (const char* file : {"frame_050.000.png", "frame_060.000.png"}) {
        SCOPED_TRACE(file);
        Picture pa, pb;
        ASSERT_TRUE(DecodePicture(sharp / file, &pa));
        ASSERT_TRUE(DecodePicture(scaled / file, &pb));
        for (const Picture* p : {&pa, &pb}) {
            ASSERT_EQ(p->width, kWidth);
            ASSERT_EQ(p->height, kHeight);
            EXPECT_EQ(p->LitPixels(0, 0, kAreaX, kHeight), 0) << "left bar";
            EXPECT_EQ(p->LitPixels(kAreaX + kAreaWidth, 0, kWidth, kHeight), 0) << "right bar";
            EXPECT_GT(p->LitPixels(kAreaX, 0, kAreaX + kAreaWidth, kHeight), kAreaWidth * kHeight / 3);
        }
        // The same camera and objects: close everywhere but on the edges.
        EXPECT_LT(capture_test::MeanDifference(pa, pb), 3.0);
        const double sharpEdges = pa.EdgeStrength(kAreaX, 0, kAreaX + kAreaWidth, kHeight);
        const double scaledEdges = pb.EdgeStrength(kAreaX, 0, kAreaX + kAreaWidth, kHeight);
        EXPECT_GE(sharpEdges, 1.4 * scaledEdges) << sharpEdges << " against " << scaledEdges;
    }
}

TEST(CaptureSizeTest, UploadIsTaggedKeyedEvery2sAndStartsBeforeItIsDownloaded) {
    ScratchDir work;
    const std::string output = work / "upload.mp4";
    // The default rate; keyframes at 0, 2 and 4 s.
    ProgramResult r = RunCapture({"--size", "1080p", "--seconds", "4.1", "--output", output});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    std::istringstream video(Probe({"-select_streams", "v:0", "-show_entries",
                                    "stream=width,height,r_frame_rate,pix_fmt,color_space,color_transfer,"
                                    "color_primaries,color_range",
                                    "-of", "default=noprint_wrappers=1", output}));
    std::map<std::string, std::string> facts;
    for (std::string line; std::getline(video, line);) {
        if (size_t eq = line.find('='); eq != std::string::npos) facts[line.substr(0, eq)] = line.substr(eq + 1);
    }
    const std::map<std::string, std::string> expected = {
        {"width", "1920"},        {"height", "1080"},          {"r_frame_rate", "60/1"},     {"pix_fmt", "yuv420p"},
        {"color_space", "bt709"}, {"color_transfer", "bt709"}, {"color_primaries", "bt709"}, {"color_range", "tv"}};
    EXPECT_EQ(facts, expected);

    // ffprobe adds lines of side data to the first frame's: only times count.
    std::istringstream keys(Probe({"-select_streams", "v:0", "-skip_frame", "nokey", "-show_entries", "frame=pts_time",
                                   "-of", "csv=p=0", output}));
    std::vector<std::string> keyTimes;
    for (std::string line; std::getline(keys, line);) {
        line = line.substr(0, line.find(','));
        if (!line.empty()) keyTimes.push_back(line);
    }
    EXPECT_EQ(keyTimes, (std::vector<std::string>{"0.000000", "2.000000", "4.000000"}));

    if (fs::exists(std::string(SHOW_BIN_DIR) + "/1.mp3")) {
        EXPECT_EQ(Probe({"-select_streams", "a:0", "-show_entries", "stream=codec_name,sample_rate", "-of", "csv=p=0",
                         output}),
                  "aac,48000\n");
    }
    // The index comes before the media, so that playback can start at once.
    std::vector<std::string> boxes = TopLevelBoxes(output);
    auto moov = std::find(boxes.begin(), boxes.end(), "moov"), mdat = std::find(boxes.begin(), boxes.end(), "mdat");
    ASSERT_NE(moov, boxes.end()) << testing::PrintToString(boxes);
    ASSERT_NE(mdat, boxes.end()) << testing::PrintToString(boxes);
    EXPECT_LT(moov - boxes.begin(), mdat - boxes.begin()) << testing::PrintToString(boxes);

    // The bars are black in the video too, away from the blocks the picture's
    // edge shares: the encoder leaves at most a level or two there, unseen.
    const std::string still = work / "still.png";
    ProgramResult s = RunProgram({"ffmpeg", "-v", "error", "-y", "-ss", "3", "-i", output, "-frames:v", "1", still});
    ASSERT_EQ(s.exitCode, 0) << s.err;
    Picture picture;
    ASSERT_TRUE(DecodePicture(still, &picture));
    EXPECT_LE(picture.Brightest(0, 0, kAreaX - 16, kHeight), 2) << "left bar";
    EXPECT_LE(picture.Brightest(kAreaX + kAreaWidth + 16, 0, kWidth, kHeight), 2) << "right bar";
    EXPECT_GT(picture.LitPixels(kAreaX, 0, kAreaX + kAreaWidth, kHeight), 1000);
}

}  // namespace
