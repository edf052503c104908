#pragma once
#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Types.h"

namespace talvenor::game {

class GameDataController;
class DialogRegistry;
class ChronologyTableController;
class OccupiedRegionController;
class GodData;

// Turns a short tap on the table into the action it means: a god's information, a battle
// opponent, the years to colonize, or the place of a created god.
class TouchDetector : public engine::Behaviour {
  public:
    static constexpr double kMaxTapSeconds = 0.215;

    GameDataController* gdc = nullptr;
    DialogRegistry* mBoxesCtr = nullptr;
    ChronologyTableController* chronologyTableCtr = nullptr;
    engine::Node* topBarObj = nullptr;
    engine::Node* bottomBarObj = nullptr;
    double dtButtonDown = 0;
    engine::Vec2 tapPoint;
    std::vector<OccupiedRegionController*> hitColliders;

    // The screens this reaches that come with the main scene's panels; empty hooks do nothing.
    std::function<void(GodData*)> openGodDataBox;  // the god information box
    std::function<bool()> commandButtonsSliding;   // the command bar is moving
    std::function<bool()> commandButtonsShowing;   // the command bar is up
    std::function<bool()> backButtonShowing;
    std::function<bool()> choosingFromTableMode;  // placing a created god

    void Start() override;
    void Update(float dt) override;
    int32_t GetTapPointYear(engine::Vec2 tap_point) const;
    bool IsPointerOverUIObject() const;
    // Acts on a tap at a world point as if it had just been released there.
    void HandleTap(engine::Vec2 worldPoint);

  private:
    bool InputIgnored() const;
    bool pressCounted_ = false;
};

}  // namespace talvenor::game
