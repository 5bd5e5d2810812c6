#pragma once
#include "audio/audio_buffer.h"

namespace assetgen {

struct Note {
    double time;      // seconds from the start of the piece
    double length;    // seconds held
    double pitch;     // MIDI note number
    double velocity;  // 0..1
};

// Warm chord pad: three detuned saws per note spread across the stereo field,
// low-passed at `brightness` Hz, slow attack.
void RenderPad(const Destination& out, const Note& note, double brightness, double attack);

// Bass: saw and sub square through a low-pass that opens on each note.
void RenderBass(const Destination& out, const Note& note, double cutoff, double envelopeDepth, double release = 0.03);

// Plucked saw with a closing filter, for sixteenth-note arpeggios.
void RenderPluck(const Destination& out, const Note& note, double brightness, double pan);

// Two-operator FM bell, glassy; its level falls by 1/e every `ring` seconds.
void RenderBell(const Destination& out, const Note& note, double ring, double pan);

// Lead: two detuned saws and a sub square, delayed vibrato.
void RenderLead(const Destination& out, const Note& note, double brightness);

}  // namespace assetgen
