// The four calls of FMOD's low-level interface that the show makes, declared
// for Linux and implemented on SDL2_mixer in this folder.
#pragma once

// Result values as FMOD 2's low-level API numbers them.
enum FMOD_RESULT {
    FMOD_OK = 0,
    FMOD_ERR_FILE_BAD = 13,
    FMOD_ERR_FILE_NOTFOUND = 18,
    FMOD_ERR_FORMAT = 19,
    FMOD_ERR_INITIALIZATION = 26,
    FMOD_ERR_INITIALIZED = 27,
    FMOD_ERR_INVALID_PARAM = 31,
    FMOD_ERR_OUTPUT_INIT = 51,
    FMOD_ERR_UNINITIALIZED = 67,
};

typedef unsigned int FMOD_INITFLAGS;
typedef unsigned int FMOD_MODE;
#define FMOD_INIT_NORMAL 0x00000000u
#define FMOD_DEFAULT 0x00000000u
#define FMOD_LOOP_OFF 0x00000001u

struct FMOD_CREATESOUNDEXINFO;

namespace FMOD {

class Sound;
class Channel;
class ChannelGroup;

class System {
public:
    FMOD_RESULT init(int maxChannels, FMOD_INITFLAGS flags, void* extraDriverData);
    FMOD_RESULT createStream(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exInfo, Sound** sound);
    FMOD_RESULT playSound(Sound* sound, ChannelGroup* channelGroup, bool paused, Channel** channel);

private:
    bool initialised = false;
};

}  // namespace FMOD

FMOD_RESULT FMOD_System_Create(FMOD::System** system);
