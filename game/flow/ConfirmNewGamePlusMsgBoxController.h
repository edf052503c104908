#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class Node;
class Scene;
}  // namespace talvenor::engine

namespace talvenor::game {

class GameDataController;
class InterSceneParameters;
class MessageBoxController;
class ScreenFader;

// Asks before a New Game Plus starts, and starts it: the main scene loads again in select mode
// with the god's carried strength. The god's game file is checked first; a missing or damaged
// one is told to the player and nothing changes.
//
// Opened from the ending (the god of the ending), from a running main scene's others box (the
// current player's god, and the game in progress ends: the dialog says so) and from select
// mode for a cleared game that cannot be resumed.
class ConfirmNewGamePlusMsgBoxController : public engine::Behaviour {
  public:
    // Null in the ending scene, which has no game.
    GameDataController* gdc = nullptr;
    InterSceneParameters* isp = nullptr;
    MessageBoxController* mbc = nullptr;
    // Why a New Game Plus could not start.
    MessageBoxController* refusedMbc = nullptr;
    engine::Node* loadingText = nullptr;
    ScreenFader* fader = nullptr;
    // The catalogue's item names, for the check of the game file when there is no gdc.
    std::vector<std::string> itemNames;
    std::string mainSceneName = "MainScene";

    void Awake() override;

    // The god of the last ending, or the current player's god when a game runs.
    void Open();
    // A god named by the caller (select mode offers a cleared game this way).
    void OpenFor(GOD god, const std::string& name);
    void Close();
    void OnButtonProceedNewGamePlus();

    GOD god() const { return god_; }
    // The consequence for the game in progress is part of the message.
    bool endsRunningGame() const { return endsRunningGame_; }
    bool proceeding() const { return proceeding_; }

  private:
    void OpenWith(GOD god, const std::string& name, bool ends_running_game);
    void Sound(const char* name);
    bool InJapanese() const;
    engine::Routine LoadMainScene();
    GOD god_ = GOD::NONE;
    std::string name_;
    bool endsRunningGame_ = false;
    bool proceeding_ = false;
};

// The confirmation "mbNewGamePlus" (buttons "mbNewGamePlusOK", "mbNewGamePlusCancel") and its
// notice "mbNewGamePlusRefused" under `parent`, drawn in `layer`.
ConfirmNewGamePlusMsgBoxController* BuildConfirmNewGamePlus(engine::Scene& s, engine::Node* parent,
                                                            int layer);

}  // namespace talvenor::game
