#pragma once
#include <cstdint>
#include <vector>

namespace talvenor::game {

class GodData;
class BattleController;
class OccupiedRegionController;

// The battle's calls into the battle-field rectangles of the invader: how large the field is,
// where it is shown, and the cutting of territory at the end.
class BattleFieldLink {
  public:
    static std::vector<OccupiedRegionController*> GetBattlingORCs(const GodData& invader);
    // At least 1.
    static int32_t GetInvadingRegionAmount(const GodData& invader);
    static void ShowBattlingIcon(GodData& invader, GodData& invaded);
    static void ForceMoveToBattlingCenter(GodData& invader);
    static void ResizeBattlingOR(GodData& invader, BattleController& bc);
    static void SubtractAndMergeBattleRegions(GodData& invader, GodData& invaded);
};

}  // namespace talvenor::game
