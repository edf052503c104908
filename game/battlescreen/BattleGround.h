#pragma once
#include <string>

#include "game/world/Enums.h"

namespace talvenor::game {

// The landscape behind a battle: the defender's home ground, by its origin column.
enum class BattleGround { STEPPE, DESERT, RIVER_VALLEY, MOUNTAINS, COAST, FOREST };

BattleGround BattleGroundOf(REGION_ID column);
// The picture's asset name ("bg/steppe", ...).
std::string BattleGroundImage(BattleGround ground);

}  // namespace talvenor::game
