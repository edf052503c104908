#pragma once
#include <functional>

#include "game/world/Enums.h"

namespace talvenor::engine {
class Runtime;
class Scene;
}  // namespace talvenor::engine

namespace talvenor::game {

struct GameContent;
struct PlayableSceneParts;

// The names the game loads its scenes by.
inline constexpr const char* kPreloadScene = "PreloadScene";
inline constexpr const char* kTitleScene = "TitleScene";
inline constexpr const char* kMainScene = "MainScene";
inline constexpr const char* kEndingScene = "EndingScene";

// How the main scene opens: in select mode, or (the command line's shortcuts) straight into a new
// game as a god or into the last automatically saved game.
struct MainSceneStart {
    GOD newGameGod = GOD::NONE;
    GAME_LEVEL level = GAME_LEVEL::NORMAL;
    bool resume = false;
    bool IsShortcut() const { return resume || newGameGod != GOD::NONE; }
};

struct GameSceneHooks {
    // Called each time a main scene has been built, with its parts (tests and tours use it).
    std::function<void(engine::Scene&, PlayableSceneParts&)> mainSceneBuilt;
    // Called each time a title scene has been built.
    std::function<void(engine::Scene&)> titleSceneBuilt;
    // The first-time hints; a tour of the screens turns them off.
    bool tutorials = true;
};

// Registers the four scenes of the game. A run begins with kPreloadScene, which checks for old
// saves to migrate and goes on to the title, or, when `first` is a shortcut, to the main scene
// opened that way (once: later loads of the main scene open in select mode).
void RegisterGameScenes(engine::Runtime& runtime, const GameContent& content, bool inJapanese,
                        MainSceneStart first = {}, GameSceneHooks hooks = {});

}  // namespace talvenor::game
