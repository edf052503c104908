#pragma once

namespace talvenor::game {

// The effects the game data controller passes through; the scene's sound-effects controller
// implements them (and many more of its own).
class SoundEffectsPlayer {
  public:
    virtual ~SoundEffectsPlayer() = default;

    virtual void PlayOKSound() = 0;
    virtual void PlayCancelSound() = 0;
    virtual void PlayNotificationSound() = 0;
    virtual void PlayChangeSound() = 0;
    virtual void PlayDeadSound() = 0;
    // Every effect that is still sounding.
    virtual void StopAllSounds() = 0;
};

}  // namespace talvenor::game
