/*
 * Derives the player's battle button flags from who is invading, the blank regions left and the
 * player's battling share; nothing refreshes them between calls, so call it again whenever those
 * inputs change.
 */
#include "game/battle/BattleCommandButtonsEnableDisable.h"

#include "engine/Scene.h"
#include "game/battle/BattleController.h"
#include "game/gods/GodData.h"

namespace talvenor::game {

void BattleCommandButtonsEnableDisable::UpdateButtonsStatus() {
    if (playerBC == nullptr) return;
    const GodData* player = playerBC->PlayerGodData();
    const bool invading = playerBC->playerInvading;
    retreatButtonShown = !invading;
    endButtonShown = invading;
    occupyButtonCovered = !invading || playerBC->blankRegionAmount <= 0;
    retreatButtonCovered = invading || player == nullptr || player->battlingRegionAmount <= 0;
}

}  // namespace talvenor::game
