#pragma once
#include "engine/Behaviour.h"
#include "engine/Types.h"
#include "game/world/Enums.h"

namespace talvenor::game {

// Moves a panel out of the screen's unsafe strips (notches, system bars).
class SafeAreaBoundAdjuster : public engine::Behaviour {
  public:
    BOUNDARY_TYPE boudaryType = BOUNDARY_TYPE::TOP;
    engine::Node* panel = nullptr;
    engine::Vec3 originalPanelPos;
    engine::Rect lastSafeArea;
    float delta = 0;

    void Start() override;
    void Update(float dt) override;
};

}  // namespace talvenor::game
