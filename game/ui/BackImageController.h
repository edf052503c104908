#pragma once
#include "engine/Behaviour.h"
#include "engine/Types.h"

namespace talvenor::game {

// The background picture drifts at a third of the table's displacement.
class BackImageController : public engine::Behaviour {
  public:
    engine::Node* tableObj = nullptr;
    engine::Vec3 initialPos;
    engine::Vec2 screenCenterPos;
    engine::Vec2 tableCenterPos;

    void Start() override;
    void LateUpdate(float dt) override;
};

}  // namespace talvenor::game
