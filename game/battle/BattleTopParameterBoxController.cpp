#include "game/battle/BattleTopParameterBoxController.h"

#include "game/battle/BattleController.h"
#include "game/gods/GodData.h"

namespace talvenor::game {

void BattleTopParameterBoxController::Initialize() {
    if (playerBC == nullptr) return;
    if (playerBC->chronicalBattle) {
        battleTitleJPN = "年代戦";
        battleTitleENG = "Chronical Battle";
    } else {
        battleTitleJPN = "領土戦";
        battleTitleENG = "Territorial Battle";
    }
    if (playerBC->godData1) playerBC->godData1->UpdateRegionAmount();
    if (playerBC->godData2) playerBC->godData2->UpdateRegionAmount();
}

}  // namespace talvenor::game
