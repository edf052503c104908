#pragma once
#include "engine/Behaviour.h"

namespace talvenor::game {

class MessageBoxController;
class NetworkDataController;

// Shown while a network operation runs: opened at once when the flag is set, closed at once
// when it clears.
class ConnectingMsgBoxController : public engine::Behaviour {
  public:
    MessageBoxController* mbc = nullptr;
    NetworkDataController* ndc = nullptr;
    void Update(float dt) override;
};

}  // namespace talvenor::game
