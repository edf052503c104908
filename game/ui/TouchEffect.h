#pragma once
#include "engine/Behaviour.h"
#include "engine/Scene.h"

namespace talvenor::game {

// Feedback on every press: one short effect at the pointer.
class TouchEffect : public engine::Behaviour {
  public:
    engine::NodeTemplate effectTemplate;
    void Update(float dt) override;
};

}  // namespace talvenor::game
