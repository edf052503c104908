/*
 * Declares the scene's sound effect player, with one named method per effect so that callers need
 * not know resource names. The methods marked override serve code that knows only the
 * SoundEffectsPlayer interface; the others need this class. Immediate methods go to Play and those
 * taking seconds to PlayLater, which ends in Play as well.
 */
#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "game/world/SoundEffectsPlayer.h"

namespace talvenor::game {

class BGMController;

// Every effect is a short-lived child object that plays once and removes itself.
class SoundEffectsController : public engine::Behaviour, public SoundEffectsPlayer {
  public:
    // May be left null: Awake then searches the scene, and without a music controller the jingles
    // simply play over whatever is sounding.
    BGMController* bgmCtr = nullptr;

    void Awake() override;

    void PlayOKSound() override { Play("sfx/OK"); }
    void PlayCancelSound() override { Play("sfx/CANCEL"); }
    void PlayNotificationSound() override { Play("sfx/NOTIFICATION"); }
    void PlayFailureSound() { Play("sfx/FAILURE"); }
    void PlayBattleStartSound() { Play("sfx/BATTLE_START"); }
    void PlayYourTurnSound() { Play("sfx/YOUR_TURN"); }
    void PlaySwordSlashSound() { Play("sfx/SWORD_SLASH"); }
    void PlaySwordClashSound() { Play("sfx/SWORD_CLASH"); }
    void PlayPunchSound() { Play("sfx/PUNCH"); }
    void PlayInvadingSound() { Play("sfx/INVADING"); }
    void PlayDeadSound() override { Play("sfx/DEAD"); }
    void PlayYouWinJingle();
    void PlayYouLoseJingle();
    void PlaySpecialAttackSound() { Play("sfx/SPECIAL_ATTACK"); }
    void PlayParalyzeSound() { Play("sfx/PARALYZE"); }
    void PlayAbsorbSound() { Play("sfx/ABSORB"); }
    void PlayParameterSetSound() { Play("sfx/PARAMETER_SET"); }
    void PlayGameStartSound() { Play("sfx/GAME_START"); }
    void PlayHeavenlyVoiceSound() { Play("sfx/HEAVENLY_VOICE"); }
    void PlayChangeSound() override { Play("sfx/CHANGE"); }

    // The delayed forms battle hits use.
    void PlaySwordSlashSound(float sec) { PlayLater("sfx/SWORD_SLASH", sec); }
    void PlaySwordClashSound(float sec) { PlayLater("sfx/SWORD_CLASH", sec); }
    void PlayPunchSound(float sec) { PlayLater("sfx/PUNCH", sec); }
    // An overload, not an override: through the interface pointer only the immediate form is
    // reached.
    void PlayDeadSound(float sec) { PlayLater("sfx/DEAD", sec); }

    // Stops every effect of the scene.
    void StopAllSounds() override;

    // Each name played by the methods above is also listed here; Play does not check against the
    // list, so a new effect has to be added in both places.
    static const char* const kEffectNames[];
    static const int kEffectCount;

  private:
    void Play(const std::string& name);
    void PlayLater(const std::string& name, float sec);
};

}  // namespace talvenor::game
