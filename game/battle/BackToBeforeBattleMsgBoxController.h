#pragma once
#include "engine/Behaviour.h"

namespace talvenor::game {

class GameDataController;
class MessageBoxController;

// The confirmation before the battle is thrown away and the game goes back to before it.
class BackToBeforeBattleMsgBoxController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    // The drawn dialog; optional.
    MessageBoxController* mbc = nullptr;
    bool isOpen = false;

    void Open();
    void Close();
    void BackToBeforeBattle();
};

}  // namespace talvenor::game
