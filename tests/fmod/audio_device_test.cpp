// Opening the sound device: the order drivers are tried in, and a machine
// without any device, which gets one line on stderr and nothing from ALSA.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fmod/audio_device.h"
#include "fmod/fmod.hpp"
#include "tests/support/temp_path.h"

namespace {

using Names = std::vector<std::string>;

TEST(AudioDriverOrder, SoundServersBeforeAlsaAndNothingThatMustBeAskedFor) {
    struct Case {
        Names sdl, tried;
    } cases[] = {
        // SDL 2.26's own order puts ALSA before PipeWire.
        {{"pulseaudio", "alsa", "sndio", "pipewire", "dsp", "disk", "dummy"},
         {"pipewire", "pulseaudio", "alsa", "dsp"}},
        {{"alsa", "jack", "dsp", "dummy"}, {"jack", "alsa", "dsp"}},
        {{"disk", "dummy"}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::AudioDriverOrder(c.sdl), c.tried);
}

struct NoDevice {
    const char* name;
    const char* audioDriver;  // SDL_AUDIODRIVER, null: unset
    const char* stderrPattern;
};

// In a process of its own (a fresh SDL): every driver is sent where nothing
// answers, then FMOD's init runs. Exits 0 when init reported no output.
[[noreturn]] void InitWithoutDevice(const NoDevice& c) {
    const std::string emptyAlsaConfig = showtest::TempPath("empty-asound.conf");
    std::ofstream(emptyAlsaConfig).close();
    if (c.audioDriver) {
        setenv("SDL_AUDIODRIVER", c.audioDriver, 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    setenv("PULSE_SERVER", "unix:/nonexistent/pulse", 1);
    setenv("PIPEWIRE_REMOTE", "/nonexistent/pipewire", 1);
    setenv("ALSA_CONFIG_PATH", emptyAlsaConfig.c_str(), 1);  // no card, no default device
    setenv("AUDIODEV", "/nonexistent/dsp", 1);               // SDL's device name for ALSA and OSS
    FMOD::System* system = nullptr;
    FMOD_System_Create(&system);
    const FMOD_RESULT result = system->init(100, FMOD_INIT_NORMAL, nullptr);
    std::fflush(stderr);
    unlink(emptyAlsaConfig.c_str());
    // PipeWire's log levels are the user's again.
    _exit(result == FMOD_ERR_OUTPUT_INIT && !getenv("PIPEWIRE_DEBUG") ? 0 : 1);
}

TEST(AudioDevice, WithoutAnyDeviceOneLineSaysTheShowIsSilent) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const NoDevice cases[] = {
        {"drivers of SDL's choice", nullptr,
         "^Sound: no sound device \\(tried [a-z, ]*alsa[a-z, ]*\\): the show plays silently\n$"},
        {"ALSA by name", "alsa",
         "^Sound: no sound device \\(SDL_AUDIODRIVER=alsa: [^\n]+\\): the show plays silently\n$"},
        // libpipewire without the server's client.conf says nothing of it either.
        {"PipeWire by name", "pipewire",
         "^Sound: no sound device \\(SDL_AUDIODRIVER=pipewire: [^\n]+\\): the show plays silently\n$"},
        {"a driver SDL lacks", "nosuchdriver",
         "^Sound: no sound device \\(SDL_AUDIODRIVER=nosuchdriver: [^\n]+\\): the show plays silently\n$"},
    };
    for (const NoDevice& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(InitWithoutDevice(c), ::testing::ExitedWithCode(0), c.stderrPattern);
    }
}

// ALSA is handed to SDL only where the PCM SDL would open opens. Each case in
// a process of its own, with an ALSA configuration of its own.
struct AlsaCase {
    const char* name;
    const char* config;      // the whole ALSA configuration
    const char* audiodev;    // AUDIODEV, null: unset
    const char* deviceName;  // SDL_AUDIO_DEVICE_NAME, null: unset
    int channels;
    bool opens;
};

[[noreturn]] void ProbeAlsa(const AlsaCase& c, bool openMixer) {
    const std::string config = showtest::TempPath("alsa-case.conf");
    std::ofstream(config) << c.config;
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    unsetenv("SDL_AUDIODRIVER");
    setenv("PULSE_SERVER", "unix:/nonexistent/pulse", 1);
    setenv("PIPEWIRE_REMOTE", "/nonexistent/pipewire", 1);
    if (c.audiodev)
        setenv("AUDIODEV", c.audiodev, 1);
    else
        unsetenv("AUDIODEV");
    if (c.deviceName)
        setenv("SDL_AUDIO_DEVICE_NAME", c.deviceName, 1);
    else
        unsetenv("SDL_AUDIO_DEVICE_NAME");
    bool opened = false;
    if (openMixer) {
        std::string failure;
        opened = platform::OpenMixerDevice(44100, AUDIO_S16SYS, c.channels, 1024, &failure) &&
                 SDL_strcmp(SDL_GetCurrentAudioDriver(), "alsa") == 0;
    } else {
        opened = platform::AlsaPcmOpens(c.channels);
    }
    unlink(config.c_str());
    _exit(opened ? 0 : 1);
}

TEST(AudioDevice, AlsaIsTriedWhereItsPcmOpensAndOnlyThere) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* const nullDefault = "pcm.!default { type null }\n";
    const AlsaCase cases[] = {
        {"no device at all", "", nullptr, nullptr, 2, false},
        {"a default device", nullDefault, nullptr, nullptr, 2, true},
        {"AUDIODEV names a device", "pcm.quiet { type null }\n", "quiet", nullptr, 2, true},
        {"AUDIODEV names none, beside a default", nullDefault, "/nonexistent/dsp", nullptr, 2, false},
        {"5.1 opens surround51, not the default", nullDefault, nullptr, nullptr, 6, false},
        {"SDL looks up a named device itself", "", nullptr, "somecard", 2, true},
    };
    for (const AlsaCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(ProbeAlsa(c, false), ::testing::ExitedWithCode(c.opens ? 0 : 1), "");
    }
    // Where a device exists, sound still starts on SDL's ALSA driver.
    EXPECT_EXIT(ProbeAlsa(cases[1], true), ::testing::ExitedWithCode(0), "");
}

}  // namespace
