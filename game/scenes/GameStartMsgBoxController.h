#pragma once
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class Button;
}

namespace talvenor::game {

class GameDataController;
class MessageBoxController;
class SelectModeController;

// The start dialog of select mode: resume the last game (with its god's name), start a new game,
// or choose a god. The load button depends on a flag nothing sets, so it stays hidden.
class GameStartMsgBoxController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    SelectModeController* smc = nullptr;
    MessageBoxController* mbc = nullptr;
    bool recoverDataExists = false;
    bool saveDataExists = false;
    engine::Button* buttonHoverRecoverGame = nullptr;
    engine::Node* recoverLabel = nullptr;
    engine::Button* buttonLoad = nullptr;
    // Opens the slot dialog in load mode (when the load button is ever live).
    std::function<void()> openLoadDialog;
    // A resume that was refused: why.
    std::function<void(const std::string&)> resumeRefused;
    // The last game has been won: the resume button offers a New Game Plus with its god (and
    // its name) instead, through this.
    std::function<void(GOD, const std::string&)> offerNewGamePlus;
    // How the last automatically saved game ended (CLEARED, DEAD), NONE while it can go on.
    COMMAND lastGameEnd = COMMAND::NONE;

    void Open(float wait_sec);
    void Close();
    void InstantOpen();
    void InstantClose();
    void OnButtonNewGame();
    void OnButtonChooseGod();
    void OnButtonLoadGame();
    void OnButtonRecoverGame();
    void OnButtonBack();
    bool busy() const { return busy_; }

  private:
    void Refresh();
    engine::Routine RecoverRoutine();
    bool busy_ = false;
    std::string lastGodName_;
};

}  // namespace talvenor::game
