// The music layer against SDL's dummy audio driver (set by CTest).
#include <SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "files/scratch_folder.h"
#include "fmod/fmod.hpp"
#include "fmod/music_control.h"
#include "fmod/music_start.h"

namespace fs = std::filesystem;

namespace {

class FmodStream : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // CTest is meant to set this; without it SDL would look for a sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        scratch = std::make_unique<platform::ScratchFolder>("show-fmod");
        dir = scratch->path();
        // A fifth of a second of tone: long enough to be playing, short enough to end.
        std::string command = "ffmpeg -v error -y -f lavfi -i sine=frequency=440:duration=0.2 -ac 2 -q:a 9 '" +
                              (dir / "tone.mp3").string() + "'";
        haveTone = std::system(command.c_str()) == 0 && fs::exists(dir / "tone.mp3");
        // Half a second whose frames are damaged every few hundred bytes after the first kilobyte.
        command = "ffmpeg -v error -y -f lavfi -i sine=frequency=440:duration=0.5 -ac 2 -q:a 9 '" +
                  (dir / "damaged.mp3").string() + "'";
        if (std::system(command.c_str()) == 0) {
            std::fstream damaged(dir / "damaged.mp3", std::ios::in | std::ios::out | std::ios::binary);
            damaged.seekg(0, std::ios::end);
            const long size = static_cast<long>(damaged.tellg());
            for (long at = 1024; at + 64 < size; at += 300) {
                damaged.seekp(at);
                for (int i = 0; i < 64; ++i) damaged.put(static_cast<char>((at * 31 + i * 97) & 0xFF));
            }
            haveDamaged = damaged.good();
        }
        std::ofstream(dir / "garbage.mp3") << "this is not an mpeg stream, only words in a file";
        std::ofstream(dir / "empty.mp3");
        // Noise that SDL_mixer, left to guess, took for a tracker module.
        std::ofstream noise(dir / "noise.mp3", std::ios::binary);
        uint32_t state = 29;
        for (int i = 0; i < 65536; ++i) {
            state = state * 1664525u + 1013904223u;
            noise.put(static_cast<char>(state >> 24));
        }
        mkfifo((dir / "pipe.mp3").c_str(), 0600);
        fs::create_directories(dir / "folder.mp3");
        std::ofstream(dir / "large.mp3").close();
        fs::resize_file(dir / "large.mp3", (64u << 20) + 1);  // sparse
    }
    static void TearDownTestSuite() { scratch.reset(); }

    // A fatal failure here makes GoogleTest skip the test body, so the tests can use the system
    // without checking it.
    void SetUp() override {
        ASSERT_EQ(FMOD_System_Create(&system), FMOD_OK);
        ASSERT_NE(system, nullptr);
    }

    static std::string Path(const char* name) { return (dir / name).string(); }

    static inline std::unique_ptr<platform::ScratchFolder> scratch;
    static inline fs::path dir;
    static inline bool haveTone = false;
    static inline bool haveDamaged = false;
    FMOD::System* system = nullptr;
};

struct BadStream {
    const char* file;
    FMOD_RESULT expected;
    // A regular expression fragment, which lets ".+" stand for SDL_mixer's own wording.
    const char* why;  // the one line's reason
};

TEST_F(FmodStream, UnusableFilesGiveAnErrorAndNoSound) {
    ASSERT_EQ(system->init(100, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    const BadStream cases[] = {
        {"missing.mp3", FMOD_ERR_FILE_NOTFOUND, "cannot open the file: No such file or directory"},
        {"garbage.mp3", FMOD_ERR_FORMAT, "the file is not a sound the show can play"},
        {"empty.mp3", FMOD_ERR_FORMAT, "the file is not a sound the show can play"},
        {"noise.mp3", FMOD_ERR_FORMAT, "the file is not a sound the show can play"},
        // Neither may block: SDL_mixer never opens them itself.
        {"pipe.mp3", FMOD_ERR_FILE_BAD, "cannot read the file: it is a named pipe, not a regular file"},
        {"folder.mp3", FMOD_ERR_FILE_BAD, "cannot read the file: Is a directory"},
        // Not a stream SDL_mixer knows: it would read the whole file.
        {"large.mp3", FMOD_ERR_FILE_BAD, "the file is larger than 64 MiB"},
    };
    for (const BadStream& c : cases) {
        SCOPED_TRACE(c.file);
        FMOD::Sound* sound = reinterpret_cast<FMOD::Sound*>(&sound);  // must be overwritten
        testing::internal::CaptureStderr();
        EXPECT_EQ(system->createStream(Path(c.file).c_str(), FMOD_DEFAULT, nullptr, &sound), c.expected);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(sound, nullptr);
        EXPECT_THAT(said, testing::MatchesRegex(Path(c.file) + ": warning: " + c.why + "; the show plays silently\n"));
    }
}

TEST_F(FmodStream, CallsOutOfOrderOrWithoutObjectsFail) {
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(system->createStream(Path("tone.mp3").c_str(), FMOD_DEFAULT, nullptr, &sound), FMOD_ERR_UNINITIALIZED);
    EXPECT_EQ(sound, nullptr);

    ASSERT_EQ(system->init(100, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    EXPECT_EQ(system->init(100, FMOD_INIT_NORMAL, nullptr), FMOD_ERR_INITIALIZED);
    FMOD::Channel* channel = nullptr;
    EXPECT_EQ(system->playSound(nullptr, nullptr, false, &channel), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(channel, nullptr);
    EXPECT_EQ(system->createStream(nullptr, FMOD_DEFAULT, nullptr, &sound), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(system->createStream(Path("tone.mp3").c_str(), FMOD_DEFAULT, nullptr, nullptr), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(FMOD_System_Create(nullptr), FMOD_ERR_INVALID_PARAM);
}

TEST_F(FmodStream, RealStreamPlaysOnceAndStops) {
    ASSERT_TRUE(haveTone) << "ffmpeg could not make the test tone";
    ASSERT_EQ(system->init(100, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(system->createStream(Path("tone.mp3").c_str(), FMOD_DEFAULT, nullptr, &sound), FMOD_OK);
    ASSERT_NE(sound, nullptr);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(sound, nullptr, false, &channel), FMOD_OK);
    EXPECT_NE(channel, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // Mix_PlayingMusic also returns 1 for paused music, so this second check is what shows that it
    // is running.
    EXPECT_EQ(Mix_PausedMusic(), 0);

    // A looping stream would never stop; a single play ends soon after its 0.2 s.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The deadline only bounds a failure; a good run leaves as soon as the music stops.
    while (Mix_PlayingMusic() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

// The decoder meets a damaged frame every few hundred bytes and says nothing:
// the stream plays on as well as it can.
TEST_F(FmodStream, DamagedFramesPlayWithoutMessages) {
    ASSERT_TRUE(haveDamaged) << "ffmpeg could not make the test tone";
    ASSERT_EQ(system->init(100, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    // Decoding goes on during playback, so the capture spans everything from opening the stream
    // until the music has ended.
    testing::internal::CaptureStderr();
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(system->createStream(Path("damaged.mp3").c_str(), FMOD_DEFAULT, nullptr, &sound), FMOD_OK);
    ASSERT_EQ(system->playSound(sound, nullptr, false, nullptr), FMOD_OK);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Mix_PlayingMusic() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(FmodStream, PausedPlayStartsPaused) {
    ASSERT_TRUE(haveTone) << "ffmpeg could not make the test tone";
    ASSERT_EQ(system->init(100, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(system->createStream(Path("tone.mp3").c_str(), FMOD_DEFAULT, nullptr, &sound), FMOD_OK);
    // The third argument asks for a paused start; the null channel pointer shows that the caller
    // may decline the channel.
    ASSERT_EQ(system->playSound(sound, nullptr, true, nullptr), FMOD_OK);
    EXPECT_EQ(Mix_PausedMusic(), 1);
}

// The viewer's pause holds a 0.2 s tone past its end, and it plays out once
// let go; mute silences it without stopping it. Both hold a stream that starts later.
TEST_F(FmodStream, ViewerPauseHoldsTheStreamAndMuteSilencesIt) {
    ASSERT_TRUE(haveTone) << "ffmpeg could not make the test tone";
    ASSERT_EQ(system->init(100, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(system->createStream(Path("tone.mp3").c_str(), FMOD_DEFAULT, nullptr, &sound), FMOD_OK);
    auto waitForEnd = [](int seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (Mix_PlayingMusic() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };

    platform::PauseMusic(true);
    platform::MuteMusic(true);
    ASSERT_EQ(system->playSound(sound, nullptr, false, nullptr), FMOD_OK);
    EXPECT_EQ(Mix_PausedMusic(), 1) << "a pause asked for before the music holds it";
    EXPECT_EQ(Mix_VolumeMusic(-1), 0) << "a mute asked for before the music keeps it silent";
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "a paused tone of 0.2 s still plays after 0.6 s";

    platform::MuteMusic(false);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    platform::PauseMusic(false);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    waitForEnd(20);
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "let go, the tone plays out";

    ASSERT_EQ(system->playSound(sound, nullptr, false, nullptr), FMOD_OK);
    platform::MuteMusic(true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(Mix_PausedMusic(), 0) << "muted, the music goes on";
    waitForEnd(20);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    platform::MuteMusic(false);
}

// A later start: playSound keeps the music, which starts only when the show goes live.
TEST_F(FmodStream, HeldMusicWaitsForTheShowToGoLive) {
    ASSERT_TRUE(haveTone) << "ffmpeg could not make the test tone";
    ASSERT_EQ(system->init(100, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(system->createStream(Path("tone.mp3").c_str(), FMOD_DEFAULT, nullptr, &sound), FMOD_OK);
    Mix_HaltMusic();  // what an earlier test of this process left playing
    platform::HoldMusicFrom(0.1);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(sound, nullptr, false, &channel), FMOD_OK);
    EXPECT_NE(channel, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "held until the show is live";
    platform::StartHeldMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    Mix_HaltMusic();
    platform::StartHeldMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "once";
    // Nothing held: the next play starts at once, as the show asks.
    ASSERT_EQ(system->playSound(sound, nullptr, false, &channel), FMOD_OK);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    Mix_HaltMusic();
}

// A fresh process, so that no earlier test has opened the audio device already.
TEST(FmodDevice, NoAudioDeviceFailsInit) {
    // This style runs the test binary again for the child instead of only forking, so no audio
    // state or threads are inherited.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The driver name is changed in the child alone. The empty pattern accepts any stderr, so only
    // the exit code decides.
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            FMOD::System* system = nullptr;
            FMOD_System_Create(&system);
            std::exit(system->init(100, FMOD_INIT_NORMAL, nullptr) == FMOD_ERR_OUTPUT_INIT ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
