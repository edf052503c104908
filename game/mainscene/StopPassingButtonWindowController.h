#pragma once
#include "engine/Behaviour.h"

namespace talvenor::game {

// The window shown while the player's god rests, with the button that ends the rest.
class StopPassingButtonWindowController : public engine::Behaviour {
  public:
    engine::Node* showPosObj = nullptr;
    engine::Node* hidePosObj = nullptr;
    bool showing = false;

    void Show();
    void Hide();
};

}  // namespace talvenor::game
