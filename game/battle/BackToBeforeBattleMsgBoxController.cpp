#include "game/battle/BackToBeforeBattleMsgBoxController.h"

#include "engine/Scene.h"
#include "game/battle/BattleController.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

void BackToBeforeBattleMsgBoxController::BackToBeforeBattle() {
    if (!isOpen) return;
    Close();
    if (gdc == nullptr) gdc = scene()->FindBehaviour<GameDataController>();
    if (gdc == nullptr) return;
    if (auto* bc = dynamic_cast<BattleController*>(gdc->playerBC)) bc->ForceEndBattle();
}

}  // namespace talvenor::game
