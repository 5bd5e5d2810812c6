// The MP3 decoder under SDL_mixer kept from printing a line per damaged frame.
#pragma once

namespace platform {

// Whether the decoder's handles are made quiet. Called where the sound starts,
// which also links the definition of mpg123_new into the program.
bool Mp3DecoderIsQuiet();

}  // namespace platform
