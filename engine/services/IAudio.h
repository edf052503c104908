#pragma once
#include <cstdint>
#include <string>

namespace talvenor::engine {

// Sound effects and one looping music channel, addressed by asset name ("sfx/OK",
// "bgm/WEST_EUROPE").
class IAudio {
  public:
    virtual ~IAudio() = default;
    virtual void PlaySound(const std::string& name, float volume = 1.0f) = 0;
    virtual void PlayMusic(const std::string& name, bool loop = true, float volume = 1.0f) = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual bool IsMusicPlaying() const = 0;
    virtual std::string CurrentMusic() const = 0;

    // A tracked effect: its handle tells when it has finished, so the object that plays it can
    // live exactly as long as the sound.
    using SoundHandle = int64_t;
    virtual SoundHandle StartSound(const std::string& name, float volume = 1.0f) {
        PlaySound(name, volume);
        return 0;
    }
    virtual bool IsSoundPlaying(SoundHandle /*handle*/) const { return false; }
    virtual void StopAllSounds() {}
};

}  // namespace talvenor::engine
