#pragma once
#include "engine/Scene.h"
#include "engine/Types.h"
#include "game/world/WorldParts.h"

namespace talvenor::game {

struct GameContent;

// Where the chosen colonization range waits while nobody is choosing: well off the table.
inline constexpr engine::Vec3 kParkedExpandablePos{-100, 100, 0};

// Builds the world part of the main scene from the authored content: the game data controller, the
// columns, the table's groups and rectangle templates, the chosen-range rectangle, one god object
// per god value (the five created-god slots among them, dead until used), the starting territory
// and the item registry. Nothing starts until the scene's first frame.
WorldParts BuildWorld(engine::Scene& scene, const GameContent& content);

}  // namespace talvenor::game
