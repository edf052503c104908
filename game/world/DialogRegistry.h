#pragma once

namespace talvenor::game {

// The registry of every dialog of the scene; its flag holds time while any dialog is open. The
// message-box registry implements it and registers as `GameDataController::mBoxesCtr`.
class DialogRegistry {
  public:
    virtual ~DialogRegistry() = default;

    bool messageBoxOpen = false;
};

}  // namespace talvenor::game
