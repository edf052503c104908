#pragma once
#include <memory>
#include <string>

#include "engine/services/IAudio.h"
#include "platform/sdl/SdlAudio.h"

namespace talvenor::platform {

// SDL_mixer's audio in a page, with music left out of the first download: a track that is not
// in the page's files yet is fetched from the server when it is first asked for, and starts
// when it arrives if it is still the one wanted. Effects are small and ship with the page.
// Browsers refuse to start sound before the player's first gesture; the page resumes the audio
// on the first tap (talvenor_web.js), and until then SDL_mixer plays into a suspended context.
class WebAudio : public engine::IAudio {
  public:
    // `baseUrl` is where the tracks are served, relative to the page ("music/" holds
    // music/bgm/NAME.ogg); fetched tracks are written under `assetDir`.
    WebAudio(SdlAudio& audio, std::string baseUrl, std::string assetDir);
    ~WebAudio() override;

    void PlaySound(const std::string& name, float volume = 1.0f) override {
        audio_.PlaySound(name, volume);
    }
    SoundHandle StartSound(const std::string& name, float volume = 1.0f) override {
        return audio_.StartSound(name, volume);
    }
    bool IsSoundPlaying(SoundHandle handle) const override { return audio_.IsSoundPlaying(handle); }
    void StopAllSounds() override { audio_.StopAllSounds(); }
    void PlayMusic(const std::string& name, bool loop = true, float volume = 1.0f) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    // A track on its way counts as playing, so the game does not ask for it again.
    bool IsMusicPlaying() const override;
    std::string CurrentMusic() const override;

    // How many tracks were fetched, and how many could not be.
    int fetched() const { return fetched_; }
    int failed() const { return failed_; }

    // Called when a fetch ends (ok: the file is in place).
    void Arrived(const std::string& name, bool ok);

  private:
    struct Pending {
        std::string name;
        bool loop = true;
        float volume = 1;
    };
    SdlAudio& audio_;
    std::string baseUrl_;
    std::string assetDir_;
    std::unique_ptr<Pending> wanted_;  // the track asked for and still on its way
    std::shared_ptr<WebAudio*> self_;  // cleared on destruction, so a late answer finds nobody
    int fetched_ = 0, failed_ = 0;
};

}  // namespace talvenor::platform
