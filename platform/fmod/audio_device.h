// The sound device under SDL_mixer. Left to itself SDL tries ALSA before
// PipeWire, and ALSA without a card writes a screenful of its own errors; here
// the sound servers go first, ALSA's printer stays quiet while it is tried, and
// a machine without any device gets one line that says the show is silent.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace platform {

// SDL's drivers (in SDL's order) in the order to try them: sound servers first,
// then the others in SDL's order; never "disk" or "dummy", which SDL too only
// uses when asked for by name, nor "sndio" (it would go through ALSA again).
std::vector<std::string> AudioDriverOrder(const std::vector<std::string>& sdlOrder);

// Whether the PCM that SDL 2.26's ALSA driver opens for the default device
// (AUDIODEV, else one by the channel count) opens; true when SDL would look
// the device up itself (SDL_AUDIO_DEVICE_NAME). Where it does not, ALSA is
// not handed to SDL: its driver, once started, takes 100 ms to stop.
bool AlsaPcmOpens(int channels);

// Starts SDL's audio and opens SDL_mixer's device, honouring SDL_AUDIODRIVER
// when it is set. False with one line in `failure` when no driver opens.
bool OpenMixerDevice(int rate, Uint16 format, int channels, int chunk, std::string* failure);

}  // namespace platform
