// FMOD's system, stream and playback on SDL2_mixer. The music is one
// Mix_Music stream on SDL_mixer's music channel; the mixing runs on SDL's
// audio thread, so nothing here is called again once the music plays.
#include "fmod/fmod.hpp"

#include "files/data_file.h"
#include "fmod/audio_device.h"
#include "fmod/mp3_decoder_quiet.h"
#include "fmod/music_control.h"
#include "fmod/music_start.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace FMOD {

class Sound {
public:
    Mix_Music* music = nullptr;
    std::string name;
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

// The viewer's pause and mute, kept here so that they also hold a stream that
// starts later. Window thread only.
struct MusicHold {
    bool paused = false;
    bool muted = false;
    bool playing = false;  // Mix_PlayMusic succeeded
};
MusicHold hold;

// SDL_mixer's music calls lock its audio device, which only exists once open.
bool MixerOpen() { return SDL_WasInit(SDL_INIT_AUDIO) && Mix_QuerySpec(nullptr, nullptr, nullptr) != 0; }

// A later start (HoldMusicFrom): the music playSound was given, and where it starts.
struct HeldMusic {
    bool holding = false;
    double seconds = 0;
    FMOD::Sound* sound = nullptr;
    bool paused = false;
};
HeldMusic held;

// The show does not look at what its audio calls return: a user at a
// terminal learns once why the show is silent.
void WarnSilent(const std::string& name, const std::string& why) {
    std::fprintf(stderr, "%s: warning: %s; the show plays silently\n", name.c_str(), why.c_str());
    std::fflush(stderr);
}

// The show plays two minutes: as MP3 that is a few MB, uncompressed 21 MB.
// SDL_mixer takes a file it cannot recognise for a tracker module and reads
// it whole into memory, so a larger file is refused before it is opened.
constexpr size_t kMaxMusicFileBytes = 64u << 20;

// A stream of the file, opened and checked by the platform: a regular file,
// never a pipe or a device that would block SDL_mixer's open. SDL_mixer
// reads it as it plays.
SDL_RWops* OpenStreamFile(const std::string& name, FMOD_RESULT* result) {
    platform::DataFile file = platform::DataFile::Open(name, kMaxMusicFileBytes);
    if (!file.ok()) {
        WarnSilent(name, file.why());
        *result = file.status() == platform::DataFileStatus::NotFound ? FMOD_ERR_FILE_NOTFOUND : FMOD_ERR_FILE_BAD;
        return nullptr;
    }
    const int fd = file.TakeDescriptor();
    std::FILE* stream = fdopen(fd, "rb");
    if (!stream) {
        close(fd);
        WarnSilent(name, "cannot read the file");
        *result = FMOD_ERR_FILE_BAD;
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFP(stream, SDL_TRUE);
    if (!rw) {
        std::fclose(stream);
        WarnSilent(name, std::string("cannot read the file: ") + SDL_GetError());
        *result = FMOD_ERR_FILE_BAD;
    }
    return rw;
}

bool NamedMp3(const std::string& name) {
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".mp3";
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
    platform::Mp3DecoderIsQuiet();
    initialised = true;
    return FMOD_OK;
}

FMOD_RESULT System::createStream(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exInfo,
                                 Sound** sound) {
    if (!sound) return FMOD_ERR_INVALID_PARAM;
    *sound = nullptr;
    if (!nameOrData) return FMOD_ERR_INVALID_PARAM;
    if (!initialised) return FMOD_ERR_UNINITIALIZED;
    FMOD_RESULT opened = FMOD_OK;
    SDL_RWops* stream = OpenStreamFile(nameOrData, &opened);
    if (!stream) return opened;
    // SDL_mixer owns the stream from here, and closes it on failure too. A
    // file named .mp3 is decoded as MP3 only: left to guess, SDL_mixer takes
    // what it does not recognise for a tracker module, and its error then
    // names the module library instead of the file.
    Mix_Music* music = NamedMp3(nameOrData) ? Mix_LoadMUSType_RW(stream, MUS_MP3, 1) : Mix_LoadMUS_RW(stream, 1);
    if (!music) {
        WarnSilent(nameOrData, "the file is not a sound the show can play");
        return FMOD_ERR_FORMAT;
    }
    Sound* made = new Sound();
    made->music = music;
    made->name = nameOrData;
    Sounds().push_back(made);
    *sound = made;
    return FMOD_OK;
}

FMOD_RESULT System::playSound(Sound* sound, ChannelGroup* channelGroup, bool paused, Channel** channel) {
    if (channel) *channel = nullptr;
    if (!sound || !sound->music) return FMOD_ERR_INVALID_PARAM;
    if (!initialised) return FMOD_ERR_UNINITIALIZED;
    if (held.holding) {
        held.sound = sound;
        held.paused = paused;
        if (channel) *channel = &musicChannel;
        return FMOD_OK;
    }
    // Zero loops: the stream plays once, as FMOD_DEFAULT (loop off) asks.
    if (Mix_PlayMusic(sound->music, 0) != 0) {
        WarnSilent(sound->name, std::string("cannot play the file: ") + Mix_GetError());
        return FMOD_ERR_FILE_BAD;
    }
    hold.playing = true;
    // Mix_PlayMusic set the music's volume; a mute asked for already keeps it silent.
    if (hold.muted) Mix_VolumeMusic(0);
    if (paused || hold.paused) Mix_PauseMusic();
    if (channel) *channel = &musicChannel;
    return FMOD_OK;
}

}  // namespace FMOD

namespace platform {

void PauseMusic(bool paused) {
    hold.paused = paused;
    if (!hold.playing || !MixerOpen()) return;
    // SDL_mixer mixes the music a chunk at a time under the device's lock: a
    // paused stream is not read on, and resumes at the next sample.
    if (paused)
        Mix_PauseMusic();
    else
        Mix_ResumeMusic();
}

void MuteMusic(bool muted) {
    hold.muted = muted;
    if (!hold.playing || !MixerOpen()) return;
    Mix_VolumeMusic(muted ? 0 : MIX_MAX_VOLUME);
}

void HoldMusicFrom(double seconds) {
    held = {};
    held.holding = true;
    held.seconds = seconds > 0 ? seconds : 0;
}

void StartHeldMusic() {
    FMOD::Sound* sound = held.sound;
    held.holding = false;
    held.sound = nullptr;
    if (sound == nullptr) return;
    // Started at the position in one step: no moment of the music's start is heard.
    if (Mix_FadeInMusicPos(sound->music, 0, 0, held.seconds) != 0) {
        WarnSilent(sound->name, std::string("cannot play the file: ") + Mix_GetError());
        return;
    }
    hold.playing = true;
    if (hold.muted) Mix_VolumeMusic(0);
    if (held.paused || hold.paused) Mix_PauseMusic();
}

}  // namespace platform
