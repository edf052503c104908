/*
 * Forwards the battle's requests about its field to the invader's own GodData methods, which do
 * the work. No state is kept here: the invader is the object acted on, and the invaded god or the
 * controller is passed along where the step needs it.
 */
#include "game/battle/BattleFieldLink.h"

#include "game/battle/BattleController.h"
#include "game/gods/GodData.h"

namespace talvenor::game {

std::vector<OccupiedRegionController*> BattleFieldLink::GetBattlingORCs(const GodData& invader) {
    return invader.GetBattlingORCs();
}

int32_t BattleFieldLink::GetInvadingRegionAmount(const GodData& invader) {
    return invader.GetInvadingRegionAmount();
}

void BattleFieldLink::ShowBattlingIcon(GodData& invader, GodData& invaded) {
    invader.ShowBattlingIcon(invaded);
}

void BattleFieldLink::ForceMoveToBattlingCenter(GodData& invader) {
    invader.ForceMoveToBattlingCenter();
}

void BattleFieldLink::ResizeBattlingOR(GodData& invader, BattleController& bc) {
    invader.ResizeBattlingOR(bc);
}

void BattleFieldLink::SubtractAndMergeBattleRegions(GodData& invader, GodData& invaded) {
    invader.SubtractAndMergeBattleRegions(invaded);
}

}  // namespace talvenor::game
