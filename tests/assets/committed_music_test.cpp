// The soundtrack as the build copies it beside the show: its MP3 frames, and
// the samples SDL2_mixer (the show's own decoder) makes of it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kMusic = std::string(SHOW_BIN_DIR) + "/1.mp3";
constexpr int kRate = 44100;

// The flags start at their passing or neutral values and change only when a frame says otherwise.
// A file without frames therefore keeps them, and is caught by frames and firstKbps staying 0.
struct FrameSummary {
    int frames = 0;
    int firstKbps = 0;
    bool constantRate = true;
    bool allMpeg1Layer3At44k = true;
    bool anyMono = false;
};

// Walks every MPEG audio frame header of the file.
FrameSummary ReadFrames(const std::vector<std::uint8_t>& file) {
    // Indexed by the upper four bits of the third header byte. The entries at both ends are 0,
    // which stops the walk because no frame length can be computed from them.
    static const int kKbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    FrameSummary s;
    std::size_t i = 0;
    // An ID3v2 tag stores its size in four bytes of seven bits each, not counting its own 10-byte
    // header. Size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the audio starts at 267.
    if (file.size() > 10 && file[0] == 'I' && file[1] == 'D' && file[2] == '3')
        i = 10 + ((file[6] & 0x7f) << 21 | (file[7] & 0x7f) << 14 | (file[8] & 0x7f) << 7 | (file[9] & 0x7f));
    // A frame starts with eleven set bits; the walk ends at the first position without them, such
    // as a trailing tag.
    while (i + 4 <= file.size() && file[i] == 0xFF && (file[i + 1] & 0xE0) == 0xE0) {
        const int version = (file[i + 1] >> 3) & 3;  // 3 = MPEG-1
        const int layer = (file[i + 1] >> 1) & 3;    // 1 = layer III
        const int kbps = kKbps[file[i + 2] >> 4];
        const int rateIndex = (file[i + 2] >> 2) & 3;  // 0 = 44.1 kHz for MPEG-1
        const int padding = (file[i + 2] >> 1) & 1;
        if (version != 3 || layer != 1 || rateIndex != 0 || kbps == 0) {
            s.allMpeg1Layer3At44k = false;
            break;
        }
        if (s.frames == 0) s.firstKbps = kbps;
        s.constantRate = s.constantRate && kbps == s.firstKbps;
        s.anyMono = s.anyMono || (file[i + 3] >> 6) == 3;
        ++s.frames;
        // The division must truncate: 128 kbps gives 417 bytes, or 418 with padding. One byte off
        // and the next header is missed.
        i += 144 * kbps * 1000 / kRate + padding;
    }
    return s;
}

TEST(CommittedMusic, IsConstantRateStereoMp3OfTwoMinutes) {
    std::ifstream in(kMusic, std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(file.empty()) << kMusic << " is not beside the show";
    const FrameSummary s = ReadFrames(file);
    EXPECT_TRUE(s.allMpeg1Layer3At44k);
    EXPECT_TRUE(s.constantRate);
    EXPECT_FALSE(s.anyMono);
    EXPECT_GE(s.firstKbps, 128);
    EXPECT_LE(s.firstKbps, 192);
    // Each such frame holds 1152 samples per channel, so 120 s takes at least 4594 frames.
    EXPECT_GE(s.frames * 1152.0 / kRate, 120.0);
}

// Decoded once for the suite: 44.1 kHz, 16-bit, stereo.
class DecodedMusic : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The last argument, 0, keeps a driver already chosen in the environment; otherwise the
        // dummy driver spares the test a sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 4096) != 0) return;
        // The chunk is converted to the format of the opened device, so Mix_OpenAudio has to come
        // first.
        if (Mix_Chunk* chunk = Mix_LoadWAV(kMusic.c_str())) {
            const auto* s = reinterpret_cast<const std::int16_t*>(chunk->abuf);
            // alen counts bytes, hence the halving for 16-bit samples. The copy must be made
            // before the chunk is freed.
            samples.assign(s, s + chunk->alen / 2);
            Mix_FreeChunk(chunk);
        }
        Mix_CloseAudio();
        SDL_Quit();
    }

    static double Seconds() { return samples.size() / 2.0 / kRate; }

    // RMS of both channels over [from, to) seconds, in dB below full scale.
    static double RmsDb(double from, double to) {
        // Doubling after the truncation keeps the index even, so a range starts on a left sample.
        const std::size_t a = static_cast<std::size_t>(from * kRate) * 2;
        const std::size_t b = std::min(samples.size(), static_cast<std::size_t>(to * kRate) * 2);
        double sum = 0.0;
        for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        // The tiny addend keeps the logarithm finite: pure silence reads -300 dB.
        return 10.0 * std::log10(sum / static_cast<double>(b - a) / (32768.0 * 32768.0) + 1e-30);
    }

    static std::vector<std::int16_t> samples;
};

std::vector<std::int16_t> DecodedMusic::samples;

TEST_F(DecodedMusic, LastsTheShowAndStaysBelowFullScale) {
    ASSERT_FALSE(samples.empty()) << "SDL2_mixer could not decode " << kMusic << ": " << Mix_GetError();
    EXPECT_GE(Seconds(), 120.0);
    EXPECT_LE(Seconds(), 125.0);
    int peak = 0;
    for (std::int16_t v : samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    // 32768 * 10^(-1/20) is about 29204.5, so 29205 is the first whole value above -1 dBFS.
    EXPECT_LT(peak, 29205) << "peak above -1 dBFS";
    EXPECT_GT(RmsDb(0.0, Seconds()), -24.0) << "far too quiet";
}

TEST_F(DecodedMusic, ScenesGrowLouderAndThePieceEndsItself) {
    // The last range measured below ends at 122 s, so the samples must reach that far.
    ASSERT_GE(Seconds(), 122.0);
    const double calm = RmsDb(0.0, 40.0), flight = RmsDb(40.0, 80.0), finale = RmsDb(80.0, 118.0);
    EXPECT_LT(calm + 1.5, flight);
    EXPECT_LT(flight, finale);
    // The last chord still sounds as the show closes at 120 s, then fades to
    // silence: an ending, not a cut.
    EXPECT_GT(RmsDb(119.5, 120.0), -40.0);
    EXPECT_LT(RmsDb(121.7, 122.0), -60.0);
}

}  // namespace
