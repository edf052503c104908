#pragma once
#include "engine/Behaviour.h"

namespace talvenor::game {

class GameDataController;

// The confirmation before the battle is thrown away and the game goes back to before it.
class BackToBeforeBattleMsgBoxController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    bool isOpen = false;

    void Open() { isOpen = true; }
    void Close() { isOpen = false; }
    void BackToBeforeBattle();
};

}  // namespace talvenor::game
