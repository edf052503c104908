#pragma once
#include <string>
#include <vector>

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

// How the game in `filename` ended for `god`, its player's god: CLEARED or DEAD when it has
// ended, NONE while it runs or when the god's list cannot be read (SavedGameProblem says why).
// An ended game stays stored (New Game Plus reads it) but is never loaded as a running game.
COMMAND SavedGameEnd(engine::IDeviceStore& store, const std::string& filename, GOD god);

// Why a New Game Plus cannot carry `god`'s strength out of its game file, or empty when it can:
// the file is missing, the god's list of carried values is missing or short, or a value of the
// game (the god's lists, `items`) has the wrong type. Checked before the scene changes.
struct NewGamePlusCheck {
    enum class Problem { NONE, MISSING, DAMAGED };
    Problem problem = Problem::NONE;
    std::string detail;
    bool ok() const { return problem == Problem::NONE; }
};
NewGamePlusCheck CheckNewGamePlusSource(engine::IDeviceStore& store, GOD god,
                                        const std::vector<std::string>& items);

}  // namespace talvenor::game
