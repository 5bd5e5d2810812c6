// SDL_mixer decodes MP3 with its own dr_mp3 in the browser, which prints nothing.
#include "fmod/mp3_decoder_quiet.h"

namespace platform {

bool Mp3DecoderIsQuiet() { return true; }

}  // namespace platform
