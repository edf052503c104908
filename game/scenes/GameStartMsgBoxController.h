#pragma once
#include <functional>
#include <string>

#include "engine/Behaviour.h"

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
};

}  // namespace talvenor::game
