#pragma once
#include <cstdint>

#include "game/world/Enums.h"

namespace talvenor::game {

// What the battle asks of the screen's effects. The battle stays headless: it knows the effects
// only through this, and a missing screen is a null pointer the battle skips. Sides are 1 (the
// left god, godData1) and 2 (the right god).
class BattleEffectsPlayer {
  public:
    virtual ~BattleEffectsPlayer() = default;

    // The whole sword hit on a struck side: mask, slash, fade, masks hidden again.
    virtual void ProcessSwordDamageEffect(int32_t side) = 0;
    // The mask of one side on, the other off / the mask of a side off.
    virtual void ShowSwordDamageEffect(int32_t side) = 0;
    virtual void HideSwordDamageEffect(int32_t side) = 0;
    virtual void ShakeSprite(int32_t side, float wait_sec) = 0;
    virtual void StartNumberEffect(int32_t side, int32_t number, NUMBER_EFFECT num_effect,
                                   float wait_sec) = 0;
    // Recovery particles once for `sec` seconds (1 when 0), or looping until stopped.
    virtual void PlayLifeRecoverEffect(int32_t side, float sec) = 0;
    virtual void StartLifeRecoveryEffect(int32_t side) = 0;
    virtual void StopLifeRecoveryEffect(int32_t side) = 0;
};

}  // namespace talvenor::game
