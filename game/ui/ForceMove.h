#pragma once
#include "engine/Behaviour.h"
#include "engine/Types.h"

namespace talvenor::game {

class FlickMove;

// Brings a point of the table to the screen centre on its own (to show the player's god or a
// battle). It gives up an axis at an edge that is already in view, and stops at two edges.
class ForceMove : public engine::Behaviour {
  public:
    FlickMove* flickMove = nullptr;
    engine::Node* tableObj = nullptr;
    bool just_started = false;
    bool moving = false;
    engine::Vec2 destPos;
    float deltaX = 0, deltaY = 0;
    bool hitTopBound = false, hitBottomBound = false, hitRightBound = false, hitLeftBound = false;
    int count = 0;

    void ForceMoveTo(float x, float y);
    void Update(float dt) override;
};

}  // namespace talvenor::game
