#pragma once
#include <functional>

#include "engine/Behaviour.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class Button;
class Toggle;
}  // namespace talvenor::engine

namespace talvenor::game {

class GameDataController;
class MessageBoxController;

// The difficulty dialog shown over the table once the parameters are fixed: three levels, the
// tutorial toggle, start and back. Start deals the new game and switches to main mode.
class ChooseGameLevelMsgBoxController : public engine::Behaviour {
  public:
    static constexpr float kFirstNewGodCheckSecs = 1500;

    GameDataController* gdc = nullptr;
    MessageBoxController* mbc = nullptr;
    engine::Button* buttonEasy = nullptr;
    engine::Button* buttonNormal = nullptr;
    engine::Button* buttonHard = nullptr;
    engine::Button* buttonStart = nullptr;
    engine::Button* buttonBack = nullptr;
    engine::Toggle* toggleTutorial = nullptr;
    GAME_LEVEL gameLevel = GAME_LEVEL::NONE;

    // Before the first frame of the new game: the created god's territory and the candidate
    // strips (the new-god placement), the chooser and the table layer are the select mode's.
    std::function<void()> onOpened;
    std::function<void()> onBack;
    std::function<void()> beforeMainMode;  // the last moment under the black screen
    std::function<void()> onStartRoutineBegins;

    void Open(float wait_sec);
    void OpenInvoke();
    void SetTitleText(const std::string& strJP, const std::string& strEN);
    void SetMessageText(const std::string& strJP, const std::string& strEN);
    void OnButtonEasy();
    void OnButtonNormal();
    void OnButtonHard();
    void OnButtonStart();
    void OnButtonBack();
    void Back();
    void Close();
    bool starting() const { return starting_; }

  private:
    void Choose(GAME_LEVEL level);
    engine::Routine StartGame();
    bool starting_ = false;
};

}  // namespace talvenor::game
