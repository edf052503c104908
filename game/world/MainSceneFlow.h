#pragma once

namespace talvenor::game {

// What the game data controller needs from the main scene's controller: its own halt flag, whether
// the player is looking at command buttons, and the switch back to main mode. The main scene's
// controller implements it and registers itself as `GameDataController::msc`.
class MainSceneFlow {
  public:
    virtual ~MainSceneFlow() = default;

    virtual bool ACommandButtonIsShowing() const = 0;
    virtual void StartMainMode() = 0;

    bool timeFlowHalted = false;
};

}  // namespace talvenor::game
