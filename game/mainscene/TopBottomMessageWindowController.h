/*
 * Keeps plain pointers to the nodes and the blinker the message window works with; the methods
 * test them for null, so a scene may leave some unset.
 */
#pragma once
#include <string>

#include "engine/Behaviour.h"

namespace talvenor::game {

class GameDataController;
class TextBlinker;

// The one-line message under the table: what the player is expected to do next.
class TopBottomMessageWindowController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    engine::Node* showPosObj = nullptr;
    engine::Node* hidePosObj = nullptr;
    engine::Node* textObj = nullptr;
    TextBlinker* textBlinker = nullptr;
    // Records the last Show or Hide; setting it does not move the window.
    bool showing = false;

    void Start() override;

    void SetTextChooseCommand();
    void SetTextExpandChoose();
    void SetTextBattleChoose();
    void SetMessageText(const std::string& strJPN, const std::string& strENG);
    void Blink();
    void StopBlink();
    void Show();
    void Hide();
    const std::string& text() const { return text_; }

  private:
    // Kept in the language that was current when it was set.
    std::string text_;
};

}  // namespace talvenor::game
