#pragma once
#include "engine/Behaviour.h"
#include "game/world/SlidingButton.h"

namespace talvenor::game {

// The back button shown while the player picks a colonization range or a battle opponent.
class CommandButtonBackController : public engine::Behaviour, public SlidingButton {
  public:
    engine::Node* showPosObj = nullptr;
    engine::Node* hidePosObj = nullptr;

    void Start() override;
    void Show() override;
    void Hide() override;
};

}  // namespace talvenor::game
