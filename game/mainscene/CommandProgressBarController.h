#pragma once
#include <string>

#include "engine/Behaviour.h"

namespace talvenor::game {

class GameDataController;

// The bar that empties as the player's command runs, with the command's name on it.
class CommandProgressBarController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    engine::Node* showPosObj = nullptr;
    engine::Node* hidePosObj = nullptr;
    engine::Node* barObj = nullptr;  // scaled along x from its left edge
    engine::Node* textObj = nullptr;
    std::string textJPN, textENG;
    bool showing = false;

    void Start() override;
    void Update(float dt) override;

    void SetCommandText(const std::string& strJPN, const std::string& strENG);
    void Show();
    void Hide();
    // The filled share, 1 at the start of a command and 0 at its end (or without a duration).
    float Fill() const { return fill_; }

  private:
    float fill_ = 0;
    float barWidth_ = 0;
    float barLeft_ = 0;
};

}  // namespace talvenor::game
