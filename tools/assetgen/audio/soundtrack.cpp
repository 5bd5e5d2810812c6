#include "audio/soundtrack.h"

#include <cmath>

#include "audio/dsp.h"
#include "audio/limiter.h"
#include "audio/loudness_meter.h"
#include "audio/song.h"
#include "random.h"

namespace assetgen {
namespace {

double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

StereoBuffer Scaled(const StereoBuffer& in, double gain) {
    StereoBuffer out = in;
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        out.left[i] = static_cast<float>(out.left[i] * gain);
        out.right[i] = static_cast<float>(out.right[i] * gain);
    }
    return out;
}

// Gain, then the limiter; the loop corrects for the loudness the limiter takes away.
StereoBuffer Master(const StereoBuffer& mix) {
    const double ceiling = DbToGain(kCeilingDb);
    double gainDb = kTargetLufs - IntegratedLoudness(mix.left, mix.right, kSampleRate);
    StereoBuffer out;
    for (int pass = 0; pass < 4; ++pass) {
        out = Scaled(mix, DbToGain(gainDb));
        LimitPeaks(out.left, out.right, kSampleRate, ceiling, 0.004, 0.12);
        gainDb += kTargetLufs - IntegratedLoudness(out.left, out.right, kSampleRate);
    }
    return out;
}

// The last chord rings out on its own; this only takes the very end of the
// reverb down to silence, so the file ends on nothing rather than a cut.
void FadeOutTail(StereoBuffer& buffer, double from) {
    const std::size_t start = FrameAt(from);
    const std::size_t n = buffer.Frames();
    for (std::size_t i = start; i < n; ++i) {
        const double x = static_cast<double>(i - start) / static_cast<double>(n - start);
        const double gain = std::cos(x * 1.5707963267948966) * std::cos(x * 1.5707963267948966);
        buffer.left[i] = static_cast<float>(buffer.left[i] * gain);
        buffer.right[i] = static_cast<float>(buffer.right[i] * gain);
    }
}

}  // namespace

Pcm MakeSoundtrack(SoundtrackLevels* levels) {
    StereoBuffer mix = RenderSong();
    // Nothing useful lives below 25 Hz; it would only eat headroom.
    Biquad lowCutL, lowCutR;
    lowCutL.SetHighpass(25.0, 0.7);
    lowCutR.SetHighpass(25.0, 0.7);
    for (std::size_t i = 0; i < mix.Frames(); ++i) {
        mix.left[i] = static_cast<float>(lowCutL.Process(mix.left[i]));
        mix.right[i] = static_cast<float>(lowCutR.Process(mix.right[i]));
    }
    StereoBuffer master = Master(mix);
    FadeOutTail(master, kSongLength - 1.5);

    if (levels) {
        levels->integratedLufs = IntegratedLoudness(master.left, master.right, kSampleRate);
        levels->samplePeakDb = 20.0 * std::log10(SamplePeak(master.left, master.right));
        for (int s = 0; s < 3; ++s)
            levels->sectionLufs[s] =
                IntegratedLoudness(master.left, master.right, kSampleRate, FrameAt(kSectionStarts[s]), FrameAt(40.0));
    }

    // Triangular dither of one step, from a fixed seed.
    Pcm pcm;
    pcm.sampleRate = kSampleRate;
    pcm.channels = 2;
    pcm.samples.reserve(master.Frames() * 2);
    Random dither(0xd17e5eed);
    auto toInt16 = [&](float v) {
        const double scaled = v * 32767.0 + (dither.Uniform() - dither.Uniform());
        return static_cast<std::int16_t>(std::lround(std::fmax(-32768.0, std::fmin(32767.0, scaled))));
    };
    for (std::size_t i = 0; i < master.Frames(); ++i) {
        pcm.samples.push_back(toInt16(master.left[i]));
        pcm.samples.push_back(toInt16(master.right[i]));
    }
    return pcm;
}

}  // namespace assetgen
