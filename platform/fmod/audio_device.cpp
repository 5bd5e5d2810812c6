#include "fmod/audio_device.h"

#include <SDL_mixer.h>
#include <dlfcn.h>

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

// ALSA's error printer (snd_lib_error_set_handler), muted while SDL tries ALSA:
// SDL's own error says all that matters. The library is already a dependency
// of SDL's ALSA driver, which loads it the same way.
using AlsaErrorPrinter = void (*)(const char* file, int line, const char* function, int error, const char* format,
                                  ...);
using AlsaSetErrorPrinter = int (*)(AlsaErrorPrinter);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

class QuietAlsa {
public:
    QuietAlsa() {
        library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library_) set_ = reinterpret_cast<AlsaSetErrorPrinter>(dlsym(library_, "snd_lib_error_set_handler"));
        if (set_) set_(IgnoreAlsaError);
    }
    ~QuietAlsa() {
        if (set_) set_(nullptr);  // ALSA's default printer again
        if (library_) dlclose(library_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    void* library_ = nullptr;
    AlsaSetErrorPrinter set_ = nullptr;
};

bool TryOpen(int rate, Uint16 format, int channels, int chunk, std::string* error) {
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

bool OpenMixerDevice(int rate, Uint16 format, int channels, int chunk, std::string* failure) {
    const char* asked = SDL_getenv("SDL_AUDIODRIVER");
    std::string error;
    if (asked && *asked) {
        std::unique_ptr<QuietAlsa> quiet;
        if (std::string(asked).find("alsa") != std::string::npos) quiet = std::make_unique<QuietAlsa>();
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
            std::unique_ptr<QuietAlsa> quiet;
            if (name == "alsa") quiet = std::make_unique<QuietAlsa>();
            opened = TryOpen(rate, format, channels, chunk, &error);
        }
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (opened) return true;
        tried += (tried.empty() ? "" : ", ") + name;
    }
    *failure = "no sound device (tried " + (tried.empty() ? std::string("no driver") : tried) + ")";
    return false;
}

}  // namespace platform
