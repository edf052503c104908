#pragma once
#include "engine/Behaviour.h"

namespace talvenor::game {

class GameDataController;
class BattleController;

// Which of the player's battle commands are offered: an invader may occupy and cease, an invaded
// god may retreat while it holds a share.
class BattleCommandButtonsEnableDisable : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    BattleController* playerBC = nullptr;

    bool retreatButtonShown = false;
    bool retreatButtonCovered = true;
    bool endButtonShown = false;
    bool occupyButtonCovered = true;

    void UpdateButtonsStatus();
};

}  // namespace talvenor::game
