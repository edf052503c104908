/*
 * Plays sound effects by creating a child node per sound, named after the effect and carrying an
 * AutoDestroyAudio. The win and lose jingles first stop the background music, and delayed effects
 * pass through Invoke before reaching the same Play call. Awake links this controller with the
 * music controller and the game data controller.
 */
#include "game/ui/SoundEffectsController.h"

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/IAudio.h"
#include "game/ui/AutoDestroyAudio.h"
#include "game/ui/BGMController.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

const char* const SoundEffectsController::kEffectNames[] = {
    "sfx/OK",
    "sfx/CANCEL",
    "sfx/NOTIFICATION",
    "sfx/FAILURE",
    "sfx/BATTLE_START",
    "sfx/YOUR_TURN",
    "sfx/SWORD_SLASH",
    "sfx/SWORD_CLASH",
    "sfx/PUNCH",
    "sfx/INVADING",
    "sfx/DEAD",
    "sfx/YOU_WIN",
    "sfx/YOU_LOSE",
    "sfx/SPECIAL_ATTACK",
    "sfx/PARALYZE",
    "sfx/ABSORB",
    "sfx/PARAMETER_SET",
    "sfx/GAME_START",
    "sfx/HEAVENLY_VOICE",
    "sfx/CHANGE",
};
// The header declares the array without a size, so the count can only be computed here, after the
// definition.
const int SoundEffectsController::kEffectCount =
    static_cast<int>(sizeof(kEffectNames) / sizeof(kEffectNames[0]));

void SoundEffectsController::Awake() {
    if (!bgmCtr) bgmCtr = scene()->FindBehaviour<BGMController>();
    // Registers itself only if no other player has been set, so an earlier assignment is kept.
    if (auto* gdc = scene()->FindBehaviour<GameDataController>(); gdc && !gdc->soundEffectsCtr)
        gdc->soundEffectsCtr = this;
}

void SoundEffectsController::Play(const std::string& name) {
    engine::Node* player = scene()->CreateNode(name, node());
    scene()->AddBehaviour<AutoDestroyAudio>(player, name, 1.0f);
}

void SoundEffectsController::PlayLater(const std::string& name, float sec) {
    Invoke([this, name] { Play(name); }, sec);
}

void SoundEffectsController::PlayYouWinJingle() {
    if (bgmCtr) bgmCtr->StopBGM();
    Play("sfx/YOU_WIN");
}

void SoundEffectsController::PlayYouLoseJingle() {
    if (bgmCtr) bgmCtr->StopBGM();
    Play("sfx/YOU_LOSE");
}

void SoundEffectsController::StopAllSounds() {
    if (engine::IAudio* audio = runtime().Get<engine::IAudio>()) audio->StopAllSounds();
    // The player nodes are removed too, not just silenced.
    for (auto& child : node()->children()) scene()->Destroy(child.get());
}

}  // namespace talvenor::game
