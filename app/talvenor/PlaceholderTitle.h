#pragma once
#include <functional>
#include <string>

namespace talvenor::engine {
class Runtime;
}

namespace talvenor::app {

// The title screen shown until the real title sequence lands: the game's name on paper, and the
// two ways into a game, so that going back to the title or reaching an ending is never a dead end.
class PlaceholderTitle {
  public:
    static constexpr const char* kSceneName = "Title";

    struct Actions {
        // The name of the god whose game can be resumed, or empty when there is none; asked
        // each time the title appears, since a game may have been saved meanwhile.
        std::function<std::string()> resumableGodName;
        std::function<void()> newGame;
        std::function<void()> resume;
    };

    static void Register(engine::Runtime& runtime, bool inJapanese, Actions actions);
};

}  // namespace talvenor::app
