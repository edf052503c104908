#pragma once
#include "engine/Behaviour.h"
#include "engine/Input.h"
#include "engine/Types.h"

namespace talvenor::game {

class GameDataController;
class DialogRegistry;

// Zoom of the chronology table: two fingers, the mouse wheel or the up/down arrow keys. The
// table zooms around the pointer: the table object is first moved under it (the drawn table
// stays put) and then scaled.
class PinchInOut : public engine::Behaviour {
  public:
    engine::Node* tableObj = nullptr;                 // the object whose position and scale move
    engine::Node* ChronologyTablePartsObj = nullptr;  // its content
    engine::Node* yearsBackWhiteImageSR = nullptr;    // the year column's background
    engine::Node* leftBar = nullptr;
    engine::Node* rightBar = nullptr;
    engine::Node* topRight = nullptr;
    engine::Node* bottomLeft = nullptr;
    DialogRegistry* mBoxesCtr = nullptr;
    GameDataController* gdc = nullptr;

    float vMin = 0.5f;
    float vMax = 3;
    float v = 1;
    float delta_v = 0;
    float backDist = 0;
    float newDist = 0;
    bool zoomInPressed = false;
    bool zoomOutPressed = false;
    float scroll = 0;
    engine::Touch t1, t2;

    void Start() override;
    void Update(float dt) override;
    void SetMinV();
    bool ScaleIsMin() const;
    void SetCenterPos(float pointed_pos_x, float pointed_pos_y);
    // Zooms as a frame would: for the keyboard-free controls and tests.
    void ApplyZoom();
};

}  // namespace talvenor::game
