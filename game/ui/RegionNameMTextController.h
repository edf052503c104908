#pragma once
#include "engine/Behaviour.h"

namespace talvenor::game {

// A column's middle name: centred in the visible part of its column, never grows beyond 1.5 on
// screen.
class RegionNameMTextController : public engine::Behaviour {
  public:
    engine::Node* topBoundaryObj = nullptr;
    engine::Node* bottomBarObj = nullptr;
    engine::Node* bottomLeftCornerObj = nullptr;
    engine::Node* tableObj = nullptr;
    float initialCharSize = 0.1f;
    float baseAlpha = 1.0f;

    void LateUpdate(float dt) override;
};

}  // namespace talvenor::game
