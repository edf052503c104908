#pragma once

namespace talvenor::game {

class GodData;

// Chooses the next command of an idle god that the player does not run. The tick calls it in
// the very tick the god becomes idle.
class AutomaticPlayer {
  public:
    explicit AutomaticPlayer(GodData& god) : god_(god) {}

    // While a battle runs it leaves the god idle, and the god asks again on its next tick.
    void ProcessAITurn();

  private:
    GodData& god_;
};

}  // namespace talvenor::game
