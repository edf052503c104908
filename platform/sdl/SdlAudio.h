#pragma once
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/services/IAudio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace talvenor::platform {

// Effects and music over SDL_mixer, loaded by asset name from the asset folder
// (<dir>/<name>.wav or .ogg). A machine without a sound card falls back to SDL's dummy
// driver, so the game runs (silently) everywhere; a missing sound is reported once.
class SdlAudio : public engine::IAudio {
  public:
    explicit SdlAudio(std::filesystem::path assetDir);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // False only when even the dummy driver fails; every call is then a quiet no-op.
    bool Open();
    bool isOpen() const { return open_; }
    const std::string& driver() const { return driver_; }

    void PlaySound(const std::string& name, float volume = 1.0f) override;
    SoundHandle StartSound(const std::string& name, float volume = 1.0f) override;
    bool IsSoundPlaying(SoundHandle handle) const override;
    void StopAllSounds() override;
    void PlayMusic(const std::string& name, bool loop = true, float volume = 1.0f) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    bool IsMusicPlaying() const override;
    std::string CurrentMusic() const override;

    // The file an asset name stands for, or empty when there is none.
    std::filesystem::path Resolve(const std::string& name) const;

  private:
    Mix_Chunk* Chunk(const std::string& name);
    void ReportMissing(const std::string& name);

    std::filesystem::path assetDir_;
    bool open_ = false;
    bool audioStarted_ = false;
    std::string driver_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: missing
    std::unordered_set<std::string> reported_;
    std::vector<SoundHandle> channelHandles_;
    SoundHandle nextHandle_ = 1;
    Mix_Music* music_ = nullptr;
    std::string musicName_;
};

}  // namespace talvenor::platform
