/*
 * Asks whether to stop the battle: yes passes the decision to the player's controller, no only
 * plays the cancel sound. Both answers close the question first, so a repeated tap does nothing.
 */
#include "game/battle/CeaseBattleYesNoMsgBox.h"

#include "game/battle/BattleController.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

void CeaseBattleYesNoMsgBox::Open(const std::string& jp, const std::string& en) {
    msgJPN = jp;
    msgENG = en;
    isOpen = true;
}

void CeaseBattleYesNoMsgBox::OnButtonYes() {
    if (!isOpen) return;
    isOpen = false;
    if (playerBC) playerBC->CeaseBattle();
}

void CeaseBattleYesNoMsgBox::OnButtonNo() {
    if (!isOpen) return;
    isOpen = false;
    if (playerBC && playerBC->gdc) playerBC->gdc->PlayCancelSound();
}

}  // namespace talvenor::game
