#include "fmod/audio_device.h"

#include <SDL_mixer.h>
#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <stdlib.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace platform {
namespace {

// Servers mix for every program and pick the device themselves; raw ALSA
// opens a card, or fails loudly when there is none.
const char* const kSoundServers[] = {"pipewire", "pulseaudio", "jack"};

// Drivers tried only when SDL_AUDIODRIVER names them. sndio on Linux reaches a
// card through ALSA, which was tried already, and then prints its own error.
const char* const kOnlyByName[] = {"disk", "dummy", "sndio"};

// libasound, loaded as SDL's ALSA driver loads it (the library is already a
// dependency of SDL). While an AlsaLibrary lives, ALSA's error printer
// (snd_lib_error_set_handler) is muted: SDL's own error says all that matters.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

class AlsaLibrary {
public:
    AlsaLibrary() {
        library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library_) return;
        setPrinter_ =
            reinterpret_cast<decltype(&snd_lib_error_set_handler)>(dlsym(library_, "snd_lib_error_set_handler"));
        open_ = reinterpret_cast<decltype(&snd_pcm_open)>(dlsym(library_, "snd_pcm_open"));
        close_ = reinterpret_cast<decltype(&snd_pcm_close)>(dlsym(library_, "snd_pcm_close"));
        if (setPrinter_) setPrinter_(IgnoreAlsaError);
    }
    ~AlsaLibrary() {
        if (setPrinter_) setPrinter_(nullptr);  // ALSA's default printer again
        if (library_) dlclose(library_);
    }
    AlsaLibrary(const AlsaLibrary&) = delete;
    AlsaLibrary& operator=(const AlsaLibrary&) = delete;

    // Opens and closes the PCM as SDL's driver opens it. True when it
    // opened, or when it cannot be told (SDL then tries for itself).
    bool PlaybackOpens(const char* pcm) const {
        if (!open_ || !close_) return true;
        snd_pcm_t* handle = nullptr;
        if (open_(&handle, pcm, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return false;
        close_(handle);
        return true;
    }

private:
    void* library_ = nullptr;
    decltype(&snd_lib_error_set_handler) setPrinter_ = nullptr;
    decltype(&snd_pcm_open) open_ = nullptr;
    decltype(&snd_pcm_close) close_ = nullptr;
};

// libpipewire without the PipeWire server's files (Debian's SDL pulls in the
// library, not the server) writes two lines about a missing client.conf at
// every start; when the server is there, the sound works and says nothing.
// Its configuration messages are kept off while SDL starts it, unless the
// user has set PipeWire's log levels.
class QuietPipeWireConfig {
public:
    QuietPipeWireConfig() : set_(SDL_getenv(kName) == nullptr && SDL_setenv(kName, "pw.conf:0", 0) == 0) {}
    ~QuietPipeWireConfig() {
        if (set_) unsetenv(kName);
    }
    QuietPipeWireConfig(const QuietPipeWireConfig&) = delete;
    QuietPipeWireConfig& operator=(const QuietPipeWireConfig&) = delete;

private:
    static constexpr const char* kName = "PIPEWIRE_DEBUG";
    bool set_;
};

bool TryOpen(int rate, Uint16 format, int channels, int chunk, std::string* error) {
    QuietPipeWireConfig quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(rate, format, channels, chunk) != 0) {
        *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> AudioDriverOrder(const std::vector<std::string>& sdlOrder) {
    std::vector<std::string> order;
    for (const char* server : kSoundServers)
        if (std::find(sdlOrder.begin(), sdlOrder.end(), server) != sdlOrder.end()) order.push_back(server);
    for (const std::string& name : sdlOrder) {
        if (std::find(std::begin(kOnlyByName), std::end(kOnlyByName), name) != std::end(kOnlyByName)) continue;
        if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    }
    return order;
}

bool AlsaPcmOpens(int channels) {
    // A device named by SDL_AUDIO_DEVICE_NAME goes through SDL's own lookup.
    const char* named = SDL_getenv("SDL_AUDIO_DEVICE_NAME");
    if (named && *named) return true;
    const char* pcm = SDL_getenv("AUDIODEV");
    if (!pcm) pcm = channels == 6 ? "plug:surround51" : channels == 4 ? "plug:surround40" : "default";
    return AlsaLibrary().PlaybackOpens(pcm);
}

bool OpenMixerDevice(int rate, Uint16 format, int channels, int chunk, std::string* failure) {
    const char* asked = SDL_getenv("SDL_AUDIODRIVER");
    std::string error;
    if (asked && *asked) {
        std::unique_ptr<AlsaLibrary> quiet;
        if (std::string(asked).find("alsa") != std::string::npos) quiet = std::make_unique<AlsaLibrary>();
        if (TryOpen(rate, format, channels, chunk, &error)) return true;
        *failure = "no sound device (SDL_AUDIODRIVER=" + std::string(asked) + ": " + error + ")";
        return false;
    }
    std::vector<std::string> sdlOrder;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) sdlOrder.push_back(SDL_GetAudioDriver(i));
    std::string tried;
    for (const std::string& name : AudioDriverOrder(sdlOrder)) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, name.c_str());
        bool opened = false;
        {
            std::unique_ptr<AlsaLibrary> alsa;
            if (name == "alsa") alsa = std::make_unique<AlsaLibrary>();
            // SDL's device watcher sleeps in 100 ms steps, and stopping the
            // driver waits for it: a driver bound to fail is not started.
            if (!alsa || AlsaPcmOpens(channels)) opened = TryOpen(rate, format, channels, chunk, &error);
        }
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (opened) return true;
        tried += (tried.empty() ? "" : ", ") + name;
    }
    *failure = "no sound device (tried " + (tried.empty() ? std::string("no driver") : tried) + ")";
    return false;
}

}  // namespace platform
