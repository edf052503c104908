#pragma once
#include <string>

#include "game/world/Enums.h"

namespace talvenor::engine {
class IDeviceStore;
}

namespace talvenor::game {

class GameDataController;

// Why the stored game `filename` cannot be loaded into the running scene, or empty when it can:
// the file is missing, names no god of this game, holds a value of the wrong type, or (when
// `fileGod` is not NONE) was played as another god than the one whose file it is. Everything is
// checked before a load, so a refused game never leaves the running one half replaced.
std::string SavedGameProblem(engine::IDeviceStore& store, const std::string& filename,
                             const GameDataController& gdc, GOD fileGod = GOD::NONE);

}  // namespace talvenor::game
