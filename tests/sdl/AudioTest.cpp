/*
 * Plays short generated tones without a sound card and checks what the audio class reports:
 * handles, current music, log lines and resolved paths. The fixture selects headless drivers and
 * writes one effect and one music track to a scratch folder, where sounds are found by name
 * without extension. Tests that expect playback call Open first; the last one leaves it out on
 * purpose.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/Log.h"
#include "platform/sdl/SdlAudio.h"
#include "tests/sdl/SdlFixture.h"

namespace talvenor::testing {
namespace {

// A mono 16-bit PCM tone.
void WriteWav(const std::filesystem::path& file, double seconds) {
    const uint32_t rate = 22050, samples = uint32_t(rate * seconds), bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    // Writes the bytes in the machine's own order, which matches WAV only on little-endian hosts.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
    // data header make 36.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // The cast to int16_t comes first because converting a negative double straight to an unsigned
    // type is undefined.
    for (uint32_t i = 0; i < samples; ++i) u16(uint16_t(int16_t(8000 * std::sin(i * 0.05))));
}

class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UseHeadlessDrivers();
        dir = std::filesystem::temp_directory_path() /
              ("talvenor_audio_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "sfx");
        std::filesystem::create_directories(dir / "bgm");
        WriteWav(dir / "sfx/TONE.wav", 1.0);
        WriteWav(dir / "bgm/THEME.wav", 2.0);
    }
    void TearDown() override {
        // Undoes the driver name that the fallback test sets, which would otherwise outlive it in
        // this process.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

TEST_F(SdlAudioTest, FallsBackToTheDummyDriverWhenNoDeviceOpens) {
    setenv("SDL_AUDIODRIVER", "no_such_sound_card", 1);
    engine::LogCapture log;
    platform::SdlAudio audio(dir);
    ASSERT_TRUE(audio.Open());
    EXPECT_EQ(audio.driver(), "dummy");
    EXPECT_TRUE(log.Contains("using the dummy audio driver"));
    // Falling back is logged, but not as an error.
    EXPECT_EQ(log.Count("[ERROR] "), 0u);
    // It really plays: a tracked effect runs and then stops on request.
    const auto h = audio.StartSound("sfx/TONE");
    EXPECT_GT(h, 0);
    // The tone lasts a second, so it is still running here.
    EXPECT_TRUE(audio.IsSoundPlaying(h));
    audio.StopAllSounds();
    EXPECT_FALSE(audio.IsSoundPlaying(h));
}

TEST_F(SdlAudioTest, MusicReportsWhatPlaysUntilStopped) {
    platform::SdlAudio audio(dir);
    ASSERT_TRUE(audio.Open());
    EXPECT_FALSE(audio.IsMusicPlaying());
    audio.PlayMusic("bgm/THEME", true, 0.5f);
    EXPECT_TRUE(audio.IsMusicPlaying());
    EXPECT_EQ(audio.CurrentMusic(), "bgm/THEME");
    audio.SetMusicVolume(0.2f);
    audio.StopMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_EQ(audio.CurrentMusic(), "");
}

TEST_F(SdlAudioTest, MissingSoundsAreReportedOnceAndPlayNothing) {
    platform::SdlAudio audio(dir);
    ASSERT_TRUE(audio.Open());
    // Starts after Open, so only messages from the playback calls are counted.
    engine::LogCapture log;
    audio.PlaySound("sfx/NOT_THERE");
    audio.PlaySound("sfx/NOT_THERE");
    EXPECT_EQ(audio.StartSound("sfx/NOT_THERE"), 0);
    audio.PlayMusic("bgm/NOT_THERE");
    audio.PlayMusic("bgm/NOT_THERE");
    // Three requests through two methods share one report.
    EXPECT_EQ(log.Count("[ERROR] Sound not found: sfx/NOT_THERE"), 1u);
    EXPECT_EQ(log.Count("[ERROR] Sound not found: bgm/NOT_THERE"), 1u);
    EXPECT_FALSE(audio.IsMusicPlaying());
    // 0 is what a failed start returns, so it must never count as playing.
    EXPECT_FALSE(audio.IsSoundPlaying(0));
}

TEST_F(SdlAudioTest, ResolvesWavThenOgg) {
    platform::SdlAudio audio(dir);
    { std::ofstream(dir / "sfx/ONLY_OGG.ogg") << "x"; }
    // Resolve only looks for the file: the .ogg holds a single letter and is still found.
    EXPECT_EQ(audio.Resolve("sfx/TONE"), dir / "sfx/TONE.wav");
    EXPECT_EQ(audio.Resolve("sfx/ONLY_OGG"), dir / "sfx/ONLY_OGG.ogg");
    EXPECT_TRUE(audio.Resolve("sfx/NONE").empty());
}

TEST_F(SdlAudioTest, UnopenedAudioIsQuiet) {
    platform::SdlAudio audio(dir);  // never opened
    engine::LogCapture log;
    audio.PlaySound("sfx/TONE");
    audio.PlayMusic("bgm/THEME");
    EXPECT_FALSE(audio.IsMusicPlaying());
    // The tone files exist, so the silence comes from the missing Open, which is no error.
    EXPECT_EQ(log.Count("[ERROR] "), 0u);
}

}  // namespace
}  // namespace talvenor::testing
