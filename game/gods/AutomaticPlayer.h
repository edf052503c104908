#pragma once
#include <cstdint>
#include <optional>

#include "game/world/Enums.h"

namespace talvenor::game {

class GodData;

// The range an automatic colonization started on. The candidate strip it was chosen from is
// removed at once, so the range is handed back by value.
struct ColonizedRange {
    REGION_ID rid = REGION_ID::NONE;
    int32_t fromYear = 0;
    int32_t toYear = 0;
};

// Chooses the next command of an idle god that the player does not run. The tick calls it in
// the very tick the god becomes idle. Every draw goes through the runtime's IRandom, in a fixed
// order, so a scripted test can steer each decision.
class AutomaticPlayer {
  public:
    explicit AutomaticPlayer(GodData& god) : god_(god) {}

    // While a battle runs it leaves the god idle, and the god asks again on its next tick.
    void ProcessAITurn();

    void AI_Search();
    void AI_Develop();
    void AI_IncreaseHeart();
    // Starts COLONIZE on a trimmed strip; nothing when the god has no candidate strip.
    std::optional<ColonizedRange> AI_Colonize();
    // True when a battle was chosen, its field built and the battle announced.
    bool AI_Battle();

    // Gold put into a develop or heart command, and into a colonization, for the gold held.
    static int32_t GoldForDevelopOrHeart(int32_t gold);
    static int32_t GoldForColonize(int32_t gold);
    // The r100 bound under which a stone speeds the command up.
    static int32_t SpeedUpThreshold(GAME_LEVEL level, bool colonization);
    // The range an automatic colonization takes inside the strip [F, T] with reach a, anchored
    // at one end. Clamped exactly like the player's chosen range, shifts uneven on purpose.
    static ColonizedRange TrimStrip(REGION_ID rid, int32_t F, int32_t T, int32_t a,
                                    bool anchorAtEnd);

  private:
    int32_t R100();
    // Whether this command runs sped up; draws only while the god holds a stone.
    bool DrawSpeedUp(bool colonization);

    GodData& god_;
};

}  // namespace talvenor::game
