// How an encoder's end is reported, with small shell programs standing in for
// ffmpeg: each takes some input, then ends its own way.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ffmpeg_process.h"

namespace {

struct EndCase {
    const char* name;
    const char* script;   // run by sh as "ffmpeg"
    bool finishedFailed;  // ended through FinishFailed, as after a failed write
    bool ok;
    const char* error;  // the whole reason, when it failed
};

TEST(FfmpegProcessTest, EndsAreReportedWithTheEncodersLastTellingLine) {
    const EndCase cases[] = {
        {"clean exit", "cat >/dev/null", false, true, ""},
        {"exit status and its message",
         "head -c 10 >/dev/null; echo 'Error closing file x.mp4: No space left on device' >&2; exit 1", false, false,
         "ffmpeg failed (exit status 1): Error closing file x.mp4: No space left on device"},
        // ffmpeg's summaries and repeat counts come after the line that says why.
        {"summary lines passed over",
         "cat >/dev/null; printf 'first\\nav_interleaved_write_frame(): No space left on device\\n"
         "    Last message repeated 3 times\\nConversion failed!\\n' >&2; exit 1",
         false, false, "ffmpeg failed (exit status 1): av_interleaved_write_frame(): No space left on device"},
        {"a last line without its newline", "cat >/dev/null; printf 'cut short' >&2; exit 2", false, false,
         "ffmpeg failed (exit status 2): cut short"},
        {"killed, nothing said", "kill -9 $$", false, false, "ffmpeg was stopped by signal 9"},
        // It stopped reading but never ends: killed after a moment.
        {"stops reading and hangs", "exec 0<&-; exec sleep 60", true, false, "ffmpeg was stopped by signal 9"},
        {"stops reading and exits cleanly", "exec 0<&-; exit 0", true, false, "ffmpeg stopped reading frames"},
    };
    const std::vector<char> chunk(64 * 1024, 'x');
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        capture::FfmpegProcess process;
        std::string error;
        ASSERT_TRUE(process.Start("/bin/sh", {"ffmpeg", "-c", c.script}, &error)) << error;
        const auto start = std::chrono::steady_clock::now();
        // Input until it is refused, for the programs that stop reading.
        for (int i = 0; i < 64 && process.Write(chunk.data(), chunk.size()); ++i) {}
        const bool ok = c.finishedFailed ? process.FinishFailed(&error) : process.Finish(&error);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(ok, c.ok);
        if (!c.ok) {
            EXPECT_EQ(error, c.error);
        }
        EXPECT_FALSE(process.Running());
        EXPECT_LT(took, 10.0) << "a hung encoder must not hold the capture";
    }
}

TEST(FfmpegProcessTest, StandardOutputIsCollectedWhole) {
    // More than a pipe holds, and given back while the input is still coming.
    std::string input(3 << 20, '\0');
    for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<char>(i * 7 % 251);
    capture::FfmpegProcess process;
    std::vector<uint8_t> output;
    std::string error;
    ASSERT_TRUE(process.Start("/bin/sh", {"ffmpeg", "-c", "cat"}, &error, &output)) << error;
    EXPECT_TRUE(process.Write(input.data(), input.size()));
    ASSERT_TRUE(process.Finish(&error)) << error;
    EXPECT_TRUE(std::string(output.begin(), output.end()) == input);
}

TEST(FfmpegProcessTest, ProgramThatCannotRunIsNamed) {
    capture::FfmpegProcess process;
    std::string error;
    EXPECT_FALSE(process.Start("/no/such/ffmpeg", {"ffmpeg"}, &error));
    EXPECT_EQ(error, "cannot run /no/such/ffmpeg: No such file or directory");
    EXPECT_FALSE(process.Running());
}

}  // namespace
