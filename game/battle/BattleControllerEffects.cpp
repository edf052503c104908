/*
 * Passes visual effects for side 1 or side 2 on to battleEffects, and does nothing when that
 * object is absent or the battle is not the player's, so the battle code can ask for an effect
 * without checking first. The methods that take a side hold that check, and most of the fixed-side
 * ones call them and so come under it too. Nothing is stored here, and durations and waits are
 * handed on unchanged.
 */
#include "game/battle/BattleController.h"
#include "game/battle/BattleEffectsPlayer.h"

namespace talvenor::game {

// Effects belong to the player's battle only; an automatic battle resolves inside one call and
// has nothing on screen to show them on.

void BattleController::ProcessSwordDamageEffect(int32_t side) {
    if (playerBattle && battleEffects) battleEffects->ProcessSwordDamageEffect(side);
}

void BattleController::ShakeSprite(int32_t side, float wait_sec) {
    if (playerBattle && battleEffects) battleEffects->ShakeSprite(side, wait_sec);
}

void BattleController::StartNumberEffect(int32_t side, int32_t number, NUMBER_EFFECT num_effect,
                                         float wait_sec) {
    if (playerBattle && battleEffects)
        battleEffects->StartNumberEffect(side, number, num_effect, wait_sec);
}

void BattleController::PlayLifeRecoverEffect(int32_t side, float sec) {
    if (playerBattle && battleEffects) battleEffects->PlayLifeRecoverEffect(side, sec);
}

// Takes no duration, unlike PlayLifeRecoverEffect, so it is paired with StopLifeRecoveryEffect:
// RecoverLife starts it for the retreating god and stops both sides when the retreat is over.
void BattleController::StartLifeRecoveryEffect(int32_t side) {
    if (playerBattle && battleEffects) battleEffects->StartLifeRecoveryEffect(side);
}

void BattleController::StopLifeRecoveryEffect(int32_t side) {
    if (playerBattle && battleEffects) battleEffects->StopLifeRecoveryEffect(side);
}

void BattleController::ProcessSwordDamage1Effect() {
    ProcessSwordDamageEffect(1);
}
void BattleController::ProcessSwordDamage2Effect() {
    ProcessSwordDamageEffect(2);
}

// The show and hide methods call battleEffects directly instead of going through a method that
// takes a side, so each has to carry the check itself.
void BattleController::ShowSwordDamage1Effect() {
    if (playerBattle && battleEffects) battleEffects->ShowSwordDamageEffect(1);
}

void BattleController::ShowSwordDamage2Effect() {
    if (playerBattle && battleEffects) battleEffects->ShowSwordDamageEffect(2);
}

void BattleController::HideSwordDamageEffect1() {
    if (playerBattle && battleEffects) battleEffects->HideSwordDamageEffect(1);
}

void BattleController::HideSwordDamageEffect2() {
    if (playerBattle && battleEffects) battleEffects->HideSwordDamageEffect(2);
}

void BattleController::PlayLifeRecoverEffectGod1(float sec) {
    PlayLifeRecoverEffect(1, sec);
}
void BattleController::PlayLifeRecoverEffectGod2(float sec) {
    PlayLifeRecoverEffect(2, sec);
}
void BattleController::StartLifeRecoveryEffectGod1() {
    StartLifeRecoveryEffect(1);
}
void BattleController::StartLifeRecoveryEffectGod2() {
    StartLifeRecoveryEffect(2);
}
void BattleController::StopLifeRecoveryEffectGod1() {
    StopLifeRecoveryEffect(1);
}
void BattleController::StopLifeRecoveryEffectGod2() {
    StopLifeRecoveryEffect(2);
}

}  // namespace talvenor::game
