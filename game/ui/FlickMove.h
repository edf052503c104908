#pragma once
#include "engine/Behaviour.h"
#include "engine/Types.h"

namespace talvenor::game {

class GameDataController;
class PinchInOut;

// Dragging the table with a finger or the mouse, without ever leaving a gap at an edge: an edge
// that is already in view cannot be pulled further in, and on release the table snaps back.
class FlickMove : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    static constexpr float kKeyPanSpeed = 3;  // table units a second while an arrow is held
    PinchInOut* pinchInOut = nullptr;
    engine::Node* tableObj = nullptr;
    engine::Vec2 clickStartPos;
    engine::Vec3 transStartPos;
    bool isDragging = false;
    engine::Node* topBarObj = nullptr;
    engine::Node* bottomBarObj = nullptr;
    engine::Node* rightBarObj = nullptr;
    engine::Node* leftBarObj = nullptr;
    engine::Node* topBoundaryObj = nullptr;
    engine::Node* bottomBoundaryObj = nullptr;
    engine::Node* leftBoundaryObj = nullptr;
    engine::Node* topRightCorner = nullptr;
    bool topBarIsVisible = false;
    bool bottomBarIsVisible = false;
    bool leftBarIsVisible = false;
    bool rightBarIsVisible = false;
    // A drag may be switched off (a battle screen over the table).
    bool dragEnabled = true;

    void Start() override;
    void Update(float dt) override;
    void UpdateBoundaryStatus();
    bool BothLeftRightBoundariesAreVisible() const { return leftBarIsVisible && rightBarIsVisible; }
    void SnapBack();
};

}  // namespace talvenor::game
