/*
 * Keeps a hover flag for other code to read, as fresh as the latest Update.
 */
#pragma once
#include "engine/Behaviour.h"

namespace talvenor::game {

class MouseIsOver : public engine::Behaviour {
  public:
    bool mouseIsOver = false;
    void Update(float dt) override;
};

}  // namespace talvenor::game
