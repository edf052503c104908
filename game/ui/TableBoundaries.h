#pragma once
#include "engine/Behaviour.h"

namespace talvenor::game {

// Places the fixed markers of the visible table area from the screen's size and the panels.
class TableBoundaries : public engine::Behaviour {
  public:
    engine::Node* topBoundary = nullptr;
    engine::Node* bottomBoundary = nullptr;
    engine::Node* leftBoundary = nullptr;
    engine::Node* topRightCorner = nullptr;
    engine::Node* bottomLeftCorner = nullptr;
    float topPanelHeight = 150;     // canvas units covered at the top
    float bottomPanelHeight = 120;  // canvas units covered at the bottom
    float yearColumnWidth = 64;     // canvas units

    void Awake() override { Place(); }
    void Update(float) override { Place(); }
    void Place();
};

}  // namespace talvenor::game
