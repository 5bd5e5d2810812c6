// SDL_mixer decodes 1.mp3 through libmpg123 and makes its handles with the
// library's defaults, under which the decoder prints a line for every damaged
// frame: thousands for a bad file. SDL_mixer offers no way to pass its flags,
// so the program defines mpg123_new itself. SDL_mixer links libmpg123, and
// its call binds to this definition first; the real one makes the handle,
// which is then told to be quiet. Errors still reach SDL_mixer as results.
#include "fmod/mp3_decoder_quiet.h"

#include <dlfcn.h>
#include <mpg123.h>

namespace {

using New = mpg123_handle* (*)(const char*, int*);

New RealNew() {
    static const New real = reinterpret_cast<New>(dlsym(RTLD_NEXT, "mpg123_new"));
    return real;
}

}  // namespace

extern "C" mpg123_handle* mpg123_new(const char* decoder, int* error) {
    const New real = RealNew();
    if (real == nullptr) {
        if (error) *error = MPG123_ERR;
        return nullptr;
    }
    mpg123_handle* handle = real(decoder, error);
    if (handle != nullptr) mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    return handle;
}

namespace platform {

// SDL_mixer's calls come here only when the program exports this definition,
// which it does for any symbol that a library it links asks for.
bool Mp3DecoderIsQuiet() { return dlsym(RTLD_DEFAULT, "mpg123_new") == reinterpret_cast<void*>(&mpg123_new); }

}  // namespace platform
