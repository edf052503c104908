#pragma once

namespace talvenor::engine {
class Runtime;
}

namespace talvenor::app {

// The title screen shown until the real title sequence lands: the game's name on paper.
class PlaceholderTitle {
  public:
    static constexpr const char* kSceneName = "Title";
    static void Register(engine::Runtime& runtime, bool inJapanese);
};

}  // namespace talvenor::app
