// The sound device in the browser: SDL's Web Audio driver, the only one.
// Its audio context starts suspended until the page's Play click resumes it.
#include "fmod/audio_device.h"

#include <SDL_mixer.h>

namespace platform {

std::vector<std::string> AudioDriverOrder(const std::vector<std::string>& sdlOrder) { return sdlOrder; }

bool AlsaPcmOpens(int) { return false; }

bool OpenMixerDevice(int rate, Uint16 format, int channels, int chunk, std::string* failure) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *failure = std::string("no Web Audio (") + SDL_GetError() + ")";
        return false;
    }
    if (Mix_OpenAudio(rate, format, channels, chunk) != 0) {
        *failure = std::string("no Web Audio (") + Mix_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace platform
