// The largest drawings the options take are ones the installed ffmpeg takes,
// and the next larger ones it refuses: the limit is ffmpeg's, not a guess.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture_options.h"
#include "ffmpeg_args.h"
#include "ffmpeg_process.h"
#include "program_runner.h"

namespace {

struct SizeCase {
    int width, height;
    bool taken;
};

TEST(FfmpegSizeLimitTest, TheLargestRenderSizesAreEncodedAndTheNextAreRefused) {
    const std::string ffmpeg = capture::FindOnPath("ffmpeg");
    ASSERT_FALSE(ffmpeg.empty());
    const SizeCase cases[] = {{16384, 16128, true}, {16254, 16254, true}, {16384, 16130, false}, {16256, 16256, false}};
    capture_test::ScratchDir dir;
    for (const SizeCase& c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(size);
        capture::CaptureOptions options;
        std::string error;
        EXPECT_EQ(capture::ParseCaptureOptions({"--render-size", size}, &options, &error), c.taken) << error;

        // One black frame, sent as the capture sends a drawing of another size.
        capture::VideoJob job;
        job.width = c.width;
        job.height = c.height;
        job.fps = 10;
        job.outputPath = dir / (size + ".mp4");
        capture::FfmpegProcess encoder;
        ASSERT_TRUE(encoder.Start(ffmpeg, capture::VideoEncoderArgs(job), &error)) << error;
        std::vector<uint8_t> frame(static_cast<size_t>(c.width) * c.height * 3 / 2, 16);
        const bool sent = encoder.Write(frame.data(), frame.size());
        frame = {};
        const bool encoded = encoder.Finish(&error);
        EXPECT_EQ(sent && encoded, c.taken) << error;
        if (!c.taken) {
            EXPECT_NE(error.find("Invalid argument"), std::string::npos) << error;
        }
    }
}

}  // namespace
