#pragma once
#include "engine/Behaviour.h"
#include "engine/Types.h"
#include "game/world/SlidingButton.h"

namespace talvenor::game {

class OccupiedRegionController;
class TextBlinker;

// The button that fixes the chosen colonization range. It can be pressed only while that range
// is in view horizontally, so the player always sees what the dialog will name.
class FixColonizeRegionButtonController : public engine::Behaviour, public SlidingButton {
  public:
    engine::Node* showPosObj = nullptr;
    engine::Node* hidePosObj = nullptr;
    engine::Node* topPartObj = nullptr;
    engine::Node* topRightCornerObj = nullptr;
    engine::Node* bottomLeftCornerObj = nullptr;
    engine::Node* disableObj = nullptr;
    OccupiedRegionController* expandableORC = nullptr;
    TextBlinker* textBlinker = nullptr;
    engine::Vec3 showPos;
    engine::Vec3 hidePos;

    void Start() override;
    void Update(float dt) override;
    void Show() override;
    void Hide() override;
    bool Usable() const { return usable_; }

  private:
    bool usable_ = false;
};

}  // namespace talvenor::game
