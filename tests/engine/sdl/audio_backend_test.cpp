/*
 * Exercises SdlAudioBackend through real SDL_mixer calls, with no sound hardware needed. Each
 * fixture test gets its own folder holding two valid three-second WAV files and one damaged file,
 * and SDL is pointed at its dummy driver before a backend is built. The tests then drive the
 * backend and read the outcome back from SDL_mixer's own state or from the engine log. The last
 * two tests replace the driver name before constructing their backend, since that is when it takes
 * effect.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/sdl/sdl_audio_backend.h"
#include "log_lines.h"

namespace engine {
namespace {

using testing::LogLinesWith;

// A mono 16-bit WAV of `seconds` of silence.
void WriteWav(const std::filesystem::path& path, double seconds) {
    const std::uint32_t rate = 22050, samples = static_cast<std::uint32_t>(rate * seconds);
    // One channel of two-byte samples: 3 seconds at 22050 Hz is 66150 samples, so 132300 bytes.
    const std::uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of format chunk and 8 of data
    // header make 36, plus the samples. The comma operator keeps the writes in left-to-right
    // order.
    out.write("RIFF", 4), u32(36 + dataBytes), out.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4), u32(dataBytes);
    out << std::string(dataBytes, '\0');
}

class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The final 1 overwrites an existing value, so a driver name left by an earlier test in
        // the same process does not leak in.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        folder =
            std::filesystem::temp_directory_path() /
            ("pemmora_audio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "Sounds");
        WriteWav(folder / "Sounds/swap.wav", 3);
        WriteWav(folder / "Sounds/theme.wav", 3);
        std::ofstream(folder / "Sounds/broken.wav") << "RIFF garbage";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(SdlAudioTest, OneShotsOverlapOnTheirChannelPool) {
    SdlAudioBackend audio(AssetLocator({folder}), {.effectChannels = 2});
    ASSERT_FALSE(audio.IsSilent());
    audio.PlayEffect("Sounds/swap", 1);
    audio.PlayEffect("Sounds/swap", 1);
    // Mix_Playing(-1) counts busy channels. The clips last 3 seconds, far longer than the test, so
    // none ends between the calls.
    EXPECT_EQ(Mix_Playing(-1), 2);
    audio.PlayEffect("Sounds/swap", 1);  // the pool is full: the oldest is cut
    EXPECT_EQ(Mix_Playing(-1), 2);
}

TEST_F(SdlAudioTest, ListenerVolumeScalesEffectsAndMusic) {
    SdlAudioBackend audio(AssetLocator({folder}), {.effectChannels = 1});
    audio.PlayEffect("Sounds/swap", 0.5f);
    audio.PlayMusic("Sounds/theme", true);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    audio.SetMusicVolume(0.5f);
    // A volume of -1 queries without changing anything. SDL_mixer's full volume is 128, so 0.5
    // gives 64; halving the listener below gives 0.5 * 0.5 * 128 = 32.
    EXPECT_EQ(Mix_Volume(0, -1), 64);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);

    audio.SetListenerVolume(0.5f);
    EXPECT_EQ(Mix_Volume(0, -1), 32);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);

    audio.SetMusicIgnoresListenerVolume(true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    audio.SetListenerVolume(0);
    EXPECT_EQ(Mix_Volume(0, -1), 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64) << "music keeps playing when effects are muted";

    audio.StopMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SdlAudioTest, MissingOrBrokenSoundsPlayNothing) {
    SdlAudioBackend audio(AssetLocator({folder}));
    // One path has no file, one has a file that is not valid audio, and one climbs out of the
    // asset folder.
    for (const char* path : {"Sounds/none", "Sounds/broken", "../Sounds/swap"}) {
        audio.PlayEffect(path, 1);
        audio.PlayEffect(path, 1);
        EXPECT_EQ(Mix_Playing(-1), 0) << path;
        audio.PlayMusic(path, false);
        EXPECT_EQ(Mix_PlayingMusic(), 0) << path;
    }
    audio.PlayEffect("Sounds/none", 1);
    EXPECT_EQ(LogLinesWith("sound not found: Sounds/none"), 1) << "logged once, not on every play";
    EXPECT_EQ(LogLinesWith("music not found or unreadable: Sounds/none"), 1);
    EXPECT_EQ(LogLinesWith("broken.wav cannot be read"), 2) << "once as an effect, once as music";
}

TEST_F(SdlAudioTest, NoAudioDeviceMeansSilence) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudioBackend audio(AssetLocator({folder}));
    EXPECT_TRUE(audio.IsSilent());
    audio.PlayEffect("Sounds/swap", 1);
    audio.PlayMusic("Sounds/theme", true);
    audio.SetMusicVolume(0.3f);
    audio.SetListenerVolume(0.3f);
    // These calls have no expectations of their own: the test passes if they return normally
    // without a device.
    audio.StopMusic();
}

TEST_F(SdlAudioTest, TheSoundLibraryKeepsItsMessagesOffTheTerminal) {
    // Without a sound card libasound explains at length on stderr why it found none; the
    // backend's own line is enough.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    ::testing::internal::CaptureStderr();
    { SdlAudioBackend audio(AssetLocator({folder})); }
    // The braces above destroy the backend before the capture ends, so messages from shutdown are
    // checked as well as those from startup.
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(stderrText.find("ALSA lib"), std::string::npos) << stderrText;
}

}  // namespace
}  // namespace engine
