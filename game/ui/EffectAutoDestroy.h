#pragma once
#include "engine/Behaviour.h"

namespace talvenor::game {

// Removes its object once its particles are gone.
class EffectAutoDestroy : public engine::Behaviour {
  public:
    void Update(float dt) override;
};

}  // namespace talvenor::game
