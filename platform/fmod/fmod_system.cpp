// FMOD's system, stream and playback on SDL2_mixer. The music is one
// Mix_Music stream on SDL_mixer's music channel; the mixing runs on SDL's
// audio thread, so nothing here is called again once the music plays.
#include "fmod/fmod.hpp"

#include "fmod/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace FMOD {

class Sound {
public:
    Mix_Music* music = nullptr;
};

class Channel {};

}  // namespace FMOD

namespace {

constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;
constexpr int kMixChunk = 2048;

// The show never releases its audio objects, and the music plays until the
// process ends. Kept here, never destroyed, they stay reachable instead of
// leaked, even during static destruction. Appended to by FMOD_System_Create
// and System::createStream, never shrunk.
std::vector<FMOD::System*>& Systems() {
    static auto* systems = new std::vector<FMOD::System*>();
    return *systems;
}

std::vector<FMOD::Sound*>& Sounds() {
    static auto* sounds = new std::vector<FMOD::Sound*>();
    return *sounds;
}

// SDL_mixer has one music stream, so one channel handle serves every play.
// Never written: playSound hands out its address.
FMOD::Channel musicChannel;

FMOD_RESULT CheckReadable(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return errno == ENOENT || errno == ENOTDIR ? FMOD_ERR_FILE_NOTFOUND : FMOD_ERR_FILE_BAD;
    std::fclose(file);
    return FMOD_OK;
}

}  // namespace

FMOD_RESULT FMOD_System_Create(FMOD::System** system) {
    if (!system) return FMOD_ERR_INVALID_PARAM;
    *system = new FMOD::System();
    Systems().push_back(*system);
    return FMOD_OK;
}

namespace FMOD {

FMOD_RESULT System::init(int maxChannels, FMOD_INITFLAGS flags, void* extraDriverData) {
    if (initialised) return FMOD_ERR_INITIALIZED;
    if (maxChannels < 0) return FMOD_ERR_INVALID_PARAM;
    std::string failure;
    if (!platform::OpenMixerDevice(kMixRate, MIX_DEFAULT_FORMAT, kMixChannels, kMixChunk, &failure)) {
        // The show goes on without music; a user at a terminal learns why.
        std::fprintf(stderr, "Sound: %s: the show plays silently\n", failure.c_str());
        std::fflush(stderr);
        return FMOD_ERR_OUTPUT_INIT;
    }
    Mix_AllocateChannels(maxChannels);
    initialised = true;
    return FMOD_OK;
}

FMOD_RESULT System::createStream(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exInfo,
                                 Sound** sound) {
    if (!sound) return FMOD_ERR_INVALID_PARAM;
    *sound = nullptr;
    if (!nameOrData) return FMOD_ERR_INVALID_PARAM;
    if (!initialised) return FMOD_ERR_UNINITIALIZED;
    FMOD_RESULT readable = CheckReadable(nameOrData);
    if (readable != FMOD_OK) return readable;
    Mix_Music* music = Mix_LoadMUS(nameOrData);
    if (!music) return FMOD_ERR_FORMAT;
    Sound* made = new Sound();
    made->music = music;
    Sounds().push_back(made);
    *sound = made;
    return FMOD_OK;
}

FMOD_RESULT System::playSound(Sound* sound, ChannelGroup* channelGroup, bool paused, Channel** channel) {
    if (channel) *channel = nullptr;
    if (!sound || !sound->music) return FMOD_ERR_INVALID_PARAM;
    if (!initialised) return FMOD_ERR_UNINITIALIZED;
    // Zero loops: the stream plays once, as FMOD_DEFAULT (loop off) asks.
    if (Mix_PlayMusic(sound->music, 0) != 0) return FMOD_ERR_FILE_BAD;
    if (paused) Mix_PauseMusic();
    if (channel) *channel = &musicChannel;
    return FMOD_OK;
}

}  // namespace FMOD
