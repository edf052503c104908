#pragma once
#include "engine/Behaviour.h"

namespace talvenor::game {

// The player's battle command panel. While it shows, the battle waits for the player.
class BattleCommandButtonsController : public engine::Behaviour {
  public:
    bool showing = false;

    void Show() { showing = true; }
    void Hide() { showing = false; }
};

}  // namespace talvenor::game
