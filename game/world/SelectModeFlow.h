#pragma once

namespace talvenor::game {

// The god-selection screen; started once when the main scene has one.
class SelectModeFlow {
  public:
    virtual ~SelectModeFlow() = default;

    virtual void StartSelectMode() = 0;
};

}  // namespace talvenor::game
