#pragma once
#include <cstdint>

namespace talvenor::engine {
class Runtime;
}
namespace talvenor::game {
struct GameContent;
}

namespace talvenor::app {

// The world playing itself on screen: the table with every god run by the automatic player,
// battle announcements and results as they happen, and a speed switch (1x, 4x, 16x). A tap on
// a territory tells whose it is.
class SpectatorScene {
  public:
    static constexpr const char* kSceneName = "Spectator";
    static void Register(engine::Runtime& runtime, const game::GameContent& content,
                         bool inJapanese, uint64_t seed);
};

}  // namespace talvenor::app
