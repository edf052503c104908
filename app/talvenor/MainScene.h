#pragma once
#include <cstdint>

#include "game/world/Enums.h"

namespace talvenor::engine {
class Runtime;
}
namespace talvenor::game {
struct GameContent;
}

namespace talvenor::app {

// The playable main scene. With a god chosen on the command line it deals a new game for that god
// at once and opens straight into main mode.
class MainScene {
  public:
    static constexpr const char* kSceneName = "Main";

    struct QuickStart {
        game::GOD god = game::GOD::NONE;
        game::GAME_LEVEL level = game::GAME_LEVEL::NORMAL;
        bool resume = false;  // load the last automatically saved game instead
    };

    // Provides the world's random source (seeded) when the runtime has none yet. `quickStart`
    // is how the scene opens the first time it loads.
    static void Register(engine::Runtime& runtime, const game::GameContent& content,
                         bool inJapanese, uint64_t seed, QuickStart quickStart);
    // Loads the scene at the end of the frame, opening it as `start` says (the title's buttons).
    static void Start(engine::Runtime& runtime, QuickStart start);
};

}  // namespace talvenor::app
