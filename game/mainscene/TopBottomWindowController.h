#pragma once
#include "engine/Behaviour.h"

namespace talvenor::game {

class GameDataController;
class CommandProgressBarController;
class StopPassingButtonWindowController;
class TopBottomMessageWindowController;

// Chooses which of the three bottom windows shows, from the player's command, every frame.
class TopBottomWindowController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    CommandProgressBarController* progressBarWindow = nullptr;
    StopPassingButtonWindowController* stopPassingWindow = nullptr;
    TopBottomMessageWindowController* messageWindow = nullptr;

    void Start() override;
    void Update(float dt) override;

    void HideAll();
    void showProgressBarWindow();
    void showStopPassingWindow();
    void showMessageWindow();
};

}  // namespace talvenor::game
