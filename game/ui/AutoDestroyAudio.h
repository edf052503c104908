#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/services/IAudio.h"

namespace talvenor::game {

// The player object of one sound effect: starts its sound and removes its object once the
// sound has finished, so an effect lives exactly as long as it is heard.
class AutoDestroyAudio : public engine::Behaviour {
  public:
    AutoDestroyAudio(std::string soundName, float volume)
        : soundName_(std::move(soundName)), volume_(volume) {}
    void Start() override;
    void Update(float dt) override;
    const std::string& soundName() const { return soundName_; }

  private:
    std::string soundName_;
    float volume_;
    engine::IAudio* audioSource_ = nullptr;
    engine::IAudio::SoundHandle handle_ = 0;
};

}  // namespace talvenor::game
