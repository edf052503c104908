/*
 * Prepares the box for a battle: the title follows the battle's kind, and both gods recount their
 * regions so that the numbers shown are current. Call it once the controller knows its kind and
 * its gods; without a controller the old titles stay.
 */
#include "game/battle/BattleTopParameterBoxController.h"

#include "game/battle/BattleController.h"
#include "game/gods/GodData.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

void BattleTopParameterBoxController::Initialize() {
    if (playerBC == nullptr) return;
    if (playerBC->chronicalBattle) {
        battleTitleJPN = FixedText("battle.title.chronical").ja;
        battleTitleENG = FixedText("battle.title.chronical").en;
    } else {
        battleTitleJPN = FixedText("battle.title.territorial").ja;
        battleTitleENG = FixedText("battle.title.territorial").en;
    }
    if (playerBC->godData1) playerBC->godData1->UpdateRegionAmount();
    if (playerBC->godData2) playerBC->godData2->UpdateRegionAmount();
}

}  // namespace talvenor::game
