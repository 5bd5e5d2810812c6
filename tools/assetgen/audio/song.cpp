/*
 * Composes and renders the whole song into one stereo buffer. Each Play function walks the bars
 * for one group of instruments and renders its notes into buses through a Destination that To
 * builds. Pads and arpeggios go to a separate bus so that they can be ducked, and the reverb and
 * echo buses collect sends that RenderSong turns into sound at the end. The main scene changes at
 * bars 16, 20 and 40 are written out in several functions, so they must be moved together.
 */
#include "audio/song.h"

#include <thread>
#include <vector>

#include "audio/drum_kit.h"
#include "audio/mix_bus.h"
#include "audio/synth_voices.h"

namespace assetgen {
namespace {

constexpr int kFinalBar = 59;  // the last chord, at 118 s

// A minor: Am9, Fmaj9, Cadd9, G(add9), one bar each (two in the opening).
struct Chord {
    int root;      // bass note, MIDI
    int tones[5];  // pad voicing, low to high
};
const Chord kChords[4] = {
    {33, {57, 60, 64, 67, 71}},
    {29, {53, 57, 60, 64, 67}},
    {36, {55, 60, 62, 64, 67}},
    {31, {55, 59, 62, 67, 69}},
};

const Chord& ChordOfBar(int bar) {
    // Bar 5 gives 5 / 2 = 2, the third chord; bar 21 gives 21 % 4 = 1, the second. kFinalBar would
    // give the fourth, so the closing pads and bells use the first chord directly.
    if (bar < 16) return kChords[(bar / 2) % 4];  // the calm opening changes every two bars
    return kChords[bar % 4];
}

// The finale's tune, two four-bar phrases over the progression: beat, beats held, note.
struct TuneNote {
    double beat, length;
    int pitch;
};
// Beats count from the start of the phrase and must ascend, because PlayLead stops at the first
// note beyond the end.
const std::vector<TuneNote> kPhraseA = {
    {0, 1.5, 76}, {1.5, 0.5, 74}, {2, 1, 72},     {3, 1, 74},  {4, 1.5, 72}, {5.5, 0.5, 69}, {6, 1, 72},
    {7, 1, 77},   {8, 1.5, 76},   {9.5, 0.5, 74}, {10, 1, 76}, {11, 1, 79},  {12, 3, 74},    {15, 1, 71},
};
const std::vector<TuneNote> kPhraseB = {
    {0, 1.5, 81}, {1.5, 0.5, 79}, {2, 1, 76},  {3, 1, 72},  {4, 1.5, 77}, {5.5, 0.5, 76}, {6, 1, 72},  {7, 1, 69},
    {8, 1.5, 79}, {9.5, 0.5, 76}, {10, 1, 72}, {11, 1, 76}, {12, 2, 74},  {14, 1, 71},    {15, 1, 74},
};

Destination To(StereoBuffer& dry, double gain, StereoBuffer* reverb = nullptr, double reverbGain = 0.0,
               StereoBuffer* echo = nullptr, double echoGain = 0.0) {
    Destination d;
    d.taps[0] = {&dry, gain};
    d.taps[1] = {reverb, reverbGain};
    d.taps[2] = {echo, echoGain};
    return d;
}

void PlayDrums(StereoBuffer& mix, StereoBuffer& reverb, std::vector<double>& kicks) {
    DrumKit kit(To(mix, 1.0, &reverb, 0.12), 0x5eed0001);
    // Every kick goes through here so that its time is also recorded for DuckUnderKicks, which
    // needs the times in ascending order.
    auto kick = [&](double t, double v) {
        kit.Kick(t, v);
        kicks.push_back(t);
    };
    for (int bar = 8; bar < kFinalBar; ++bar) {
        const bool calm = bar < 16, build = bar >= 16 && bar < 20, finale = bar >= 40;
        for (int beat = 0; beat < 4; ++beat) {
            const double t = At(bar, beat);
            // Kick: a heartbeat in the calm part, four on the floor from the build on.
            if (!calm || beat == 0 || (bar >= 12 && beat == 2)) kick(t, calm ? 0.45 : build ? 0.6 : 0.75);
            if (!calm && !build && (beat == 1 || beat == 3)) {
                kit.Clap(t, 0.5);
                if (finale) kit.Snare(t, 0.35);
            }
            for (int s = 0; s < 4; ++s) {
                const double ts = t + s * kBeat * 0.25;
                if (calm)
                    kit.Shaker(ts, s == 2 ? 0.10 : 0.05, 0.3);
                else if (!build)
                    kit.ClosedHat(ts, s == 2 ? 0.22 : 0.12, -0.25);
            }
            if ((bar >= 28 && bar < 40) || finale) kit.OpenHat(t + kBeat * 0.5, finale ? 0.16 : 0.12, 0.3);
        }
        // Snare runs that tighten into the next scene.
        const bool last = bar == 19 || bar == 39 || bar == kFinalBar - 1;
        // Rolls fall in bars 16 to 19, 38, 39 and 58, and in the finale also in 43, 47, 51 and 55.
        const bool roll = (bar >= 16 && bar < 20) || bar == 38 || last || (finale && bar % 4 == 3);
        if (roll) {
            const int per = last ? 16 : (bar == 18 || bar == 38) ? 8 : 4;
            // The finale's ordinary rolls fill half a bar: per = 4 starts at k = 2, so hits fall
            // on beats 2 and 3.
            const int from = (finale && !last) ? per / 2 : 0;
            for (int k = from; k < per; ++k) {
                // Growth is 0.18 in bar 16 and 0.72 in bar 19, so the last hit of bar 19 has
                // velocity (0.15 + 0.28125) * 0.72, about 0.31.
                const double growth = (bar >= 16 && bar < 20) ? (bar - 15) * 0.18 : 1.0;
                kit.Snare(At(bar, 4.0 * k / per), (0.15 + 0.3 * k / per) * growth);
            }
        }
    }
    // Both risers last four bars and so end where bars 20 and 40 begin.
    kit.Riser(At(16, 0), 4 * kBar, 0.25);
    kit.Riser(At(36, 0), 4 * kBar, 0.3);
    for (int bar : {20, 28, 36, 40, 44, 48, 52, 56}) kit.Crash(At(bar, 0), bar >= 40 ? 0.3 : 0.25);
    kick(At(kFinalBar, 0), 0.85);
    kit.Crash(At(kFinalBar, 0), 0.4);
    kit.Clap(At(kFinalBar, 0), 0.5);
}

void PlayBass(StereoBuffer& mix) {
    const Destination out = To(mix, 0.8);
    for (int bar = 4; bar < kFinalBar; ++bar) {
        const Chord& c = ChordOfBar(bar);
        // Up to bar 15 one note spans two bars, in step with ChordOfBar; bars 16 to 19 get one
        // note each.
        if (bar < 20) {
            // Long low notes under the calm part.
            if (bar % 2 == 0 || bar >= 16)
                RenderBass(out, {At(bar, 0), bar >= 16 ? kBar - 0.05 : 2 * kBar - 0.05, double(c.root), 0.42}, 220.0,
                           0.3);
            continue;
        }
        // Rolling sixteenths that leave the downbeat to the kick.
        for (int beat = 0; beat < 4; ++beat)
            for (int s = 1; s < 4; ++s) {
                const int pitch = c.root + (s == 2 ? 12 : 0);
                const double cutoff = bar >= 40 ? 520.0 : 420.0;
                RenderBass(out, {At(bar, beat + s * 0.25), kBeat * 0.25 - 0.02, double(pitch), 0.5}, cutoff, 2.5);
            }
    }
    RenderBass(out, {At(kFinalBar, 0), 0.5, 33.0, 0.55}, 300.0, 1.5, 0.7);  // dies away by 121.5 s
}

void PlayPads(StereoBuffer& breathing, StereoBuffer& reverb) {
    const Destination out = To(breathing, 0.20, &reverb, 0.12);
    for (int bar = 0; bar < kFinalBar; ++bar) {
        const Chord& c = ChordOfBar(bar);
        if (bar < 16 && bar % 2 == 1) continue;  // the opening holds each chord for two bars
        const double length = bar < 16 ? 2 * kBar : kBar;
        // The pads open from 900 at bar 0 to 1460 at bar 14, then from 1600 to 2800 over bars 16
        // to 19, and settle at 2400 until the finale.
        const double brightness = bar < 16   ? 900.0 + bar * 40.0
                                  : bar < 20 ? 1600.0 + (bar - 16) * 400.0
                                  : bar < 40 ? 2400.0
                                             : 3600.0;
        const double attack = bar < 20 ? 1.2 : 0.05;
        for (int tone : c.tones)
            RenderPad(out, {At(bar, 0), length, double(tone), bar < 20 ? 0.65 : 1.0}, brightness, attack);
        if (bar >= 40) RenderPad(out, {At(bar, 0), length, double(c.tones[4] + 12), 0.55}, brightness, attack);
    }
    for (int tone : kChords[0].tones) RenderPad(out, {At(kFinalBar, 0), 1.2, double(tone), 1.0}, 3000.0, 0.01);
}

void PlayArpeggios(StereoBuffer& breathing, StereoBuffer& reverb, StereoBuffer& echo) {
    const Destination bells = To(breathing, 0.26, &reverb, 0.28, &echo, 0.32);
    const Destination plucks = To(breathing, 0.24, &reverb, 0.10, &echo, 0.20);
    // Which eighth of a bar the calm bells sound on, and which chord tone.
    const int calmSteps[8] = {0, 2, 4, -1, 3, 1, -1, 4};
    // Entries are indices into Chord::tones and so must stay within 0 to 4; in calmSteps -1 is a
    // rest.
    const int runSteps[16] = {0, 1, 2, 3, 4, 3, 2, 1, 0, 2, 4, 2, 3, 1, 4, 2};
    for (int bar = 2; bar < kFinalBar; ++bar) {
        const Chord& c = ChordOfBar(bar);
        if (bar < 20) {
            for (int e = 0; e < 8; ++e) {
                if (calmSteps[e] < 0) continue;
                const double pan = (e % 2 ? 0.5 : -0.5);
                RenderBell(bells, {At(bar, e * 0.5), 0.3, double(c.tones[calmSteps[e]] + 12), 0.4}, 0.9, pan);
            }
            continue;
        }
        for (int s = 0; s < 16; ++s) {
            const int pitch = c.tones[runSteps[s]] + 12;
            // Brightness climbs 2200, 2800, 3400, 4000 over four bars and starts again, until the
            // finale fixes it at 4500.
            const double brightness = bar < 40 ? 2200.0 + 1800.0 * ((bar - 20) % 4) / 3.0 : 4500.0;
            RenderPluck(plucks, {At(bar, s * 0.25), kBeat * 0.2, double(pitch), s % 4 == 0 ? 0.55 : 0.4}, brightness,
                        (s % 2 ? 0.35 : -0.35));
            // The bells double the pluck an octave higher: on each off-beat eighth in bars 28 to
            // 37, silent in 38 and 39, then on every eighth.
            if ((bar >= 28 && bar < 38 && s % 4 == 2) || (bar >= 40 && s % 2 == 0))
                RenderBell(bells, {At(bar, s * 0.25), 0.2, double(pitch + 12), 0.3}, 0.3, s % 4 ? 0.6 : -0.6);
        }
    }
    for (int k = 0; k < 5; ++k)
        RenderBell(bells, {At(kFinalBar, k * 0.25), 0.5, double(kChords[0].tones[4 - k] + 12), 0.45}, 0.5,
                   k % 2 ? 0.5 : -0.5);
}

void PlayLead(StereoBuffer& mix, StereoBuffer& reverb, StereoBuffer& echo) {
    const Destination out = To(mix, 0.36, &reverb, 0.24, &echo, 0.22);
    for (int cycle = 0; cycle < 5; ++cycle) {
        const int bar = 40 + cycle * 4;
        const auto& phrase = cycle % 2 == 0 ? kPhraseA : kPhraseB;
        for (const TuneNote& n : phrase) {
            const double t = At(bar, n.beat);
            // The fifth cycle starts at bar 56, so its beat 12 is already kFinalBar and its last
            // two notes are dropped.
            if (t >= At(kFinalBar, 0)) break;
            RenderLead(out, {t, n.length * kBeat - 0.03, double(n.pitch), 0.8}, 3200.0);
        }
    }
    RenderLead(out, {At(kFinalBar, 0), 1.6, 81.0, 0.8}, 3200.0);
}

}  // namespace

StereoBuffer RenderSong() {
    const std::size_t frames = FrameAt(kSongLength);
    // Pads and arpeggios are the heavy parts: each renders on its own thread into
    // its own buses, and the buses are summed in a fixed order afterwards.
    StereoBuffer padBreathing(frames), padReverb(frames);
    // The thread writes to local buffers by reference, so these must not be read before the join
    // below.
    std::thread pads([&] { PlayPads(padBreathing, padReverb); });
    StereoBuffer arpBreathing(frames), arpReverb(frames), arpEcho(frames);
    std::thread arps([&] { PlayArpeggios(arpBreathing, arpReverb, arpEcho); });

    StereoBuffer mix(frames), reverb(frames), echo(frames);
    std::vector<double> kicks;
    PlayDrums(mix, reverb, kicks);
    PlayBass(mix);
    PlayLead(mix, reverb, echo);
    pads.join();
    arps.join();

    padBreathing.Mix(arpBreathing, 1.0);
    // Ducking needs the finished kick list and both parts on one bus. The reverb and echo sends
    // are not ducked.
    DuckUnderKicks(padBreathing, kicks, 0.45, 0.16);
    mix.Mix(padBreathing, 1.0);
    reverb.Mix(padReverb, 1.0);
    reverb.Mix(arpReverb, 1.0);
    echo.Mix(arpEcho, 1.0);
    // The echo time is three quarters of a beat, or three sixteenths. Both effects read their
    // whole bus, so they must follow the last Mix into it.
    AddPingPongDelay(echo, mix, 3.0 * kBeat / 4.0, 0.45, 1.0);
    AddReverb(reverb, mix, 2.2, 1.0);
    return mix;
}

}  // namespace assetgen
