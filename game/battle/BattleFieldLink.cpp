#include "game/battle/BattleFieldLink.h"

#include <algorithm>

#include "engine/Scene.h"
#include "game/battle/BattleController.h"
#include "game/gods/GodData.h"
#include "game/world/OccupiedRegionController.h"

namespace talvenor::game {

std::vector<OccupiedRegionController*> BattleFieldLink::GetBattlingORCs(const GodData& invader) {
    std::vector<OccupiedRegionController*> list;
    if (invader.scene() == nullptr || invader.god == GOD::NONE) return list;
    for (OccupiedRegionController* orc :
         invader.scene()->FindBehaviours<OccupiedRegionController>())
        if (orc->battleFieldObject && !orc->destroying && orc->attackingGod == invader.god)
            list.push_back(orc);
    return list;
}

int32_t BattleFieldLink::GetInvadingRegionAmount(const GodData& invader) {
    float sum = 0;
    for (const OccupiedRegionController* orc : GetBattlingORCs(invader))
        sum += orc->GetRegionAmount();
    return static_cast<int32_t>(std::max(sum, 1.0f));
}

void BattleFieldLink::ShowBattlingIcon(GodData&, GodData&) {}

void BattleFieldLink::ForceMoveToBattlingCenter(GodData&) {}

void BattleFieldLink::ResizeBattlingOR(GodData& invader, BattleController& bc) {
    // Without the rectangle cutting, only the two ends that need no cutting are kept exact.
    if (invader.battlingRegionAmount == bc.GetTotalBattlingRegion()) return;
    if (invader.battlingRegionAmount == 0)
        for (OccupiedRegionController* orc : GetBattlingORCs(invader)) {
            orc->destroying = true;
            if (orc->node() && orc->scene()) orc->scene()->Destroy(orc->node());
        }
}

void BattleFieldLink::SubtractAndMergeBattleRegions(GodData& invader, GodData& invaded) {
    invader.UpdateRegionAmount();
    invaded.UpdateRegionAmount();
}

}  // namespace talvenor::game
