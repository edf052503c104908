#pragma once
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Types.h"
#include "game/world/SlidingButton.h"

namespace talvenor::game {

class GameDataController;
class GodData;
class BattleController;
class SlidingButton;

// The button that launches the battle the player has chosen, once the field blinks on the
// table. It slides between two authored heights.
class InitiateBattleButtonController : public engine::Behaviour, public SlidingButton {
  public:
    GameDataController* gdc = nullptr;
    BattleController* playerBC = nullptr;
    GodData* enemyGD = nullptr;
    engine::Node* showPosObj = nullptr;
    engine::Node* hidePosObj = nullptr;
    engine::Node* topPartObj = nullptr;
    engine::Node* bottomLeftCornerObj = nullptr;
    engine::Node* buttonText = nullptr;
    SlidingButton* backButtonCtr = nullptr;
    engine::Vec3 showPos;
    engine::Vec3 hidePos;
    bool chronical = false;
    bool territorial = false;
    engine::RoutineId fieldWait = 0;  // the running ForceMoveToBattlingCenter, if any

    void Start() override;
    void Update(float dt) override;
    void Show() override;
    void Hide() override;
    void SetButtonText(const std::string& str_jp, const std::string& str_en);
    void SetChronicalToTrue();
    void SetTerritorialToTrue();
    void OnButtonStart();

    // Waits until the god's battle field has exactly `count` rectangles, then centres the view
    // on it. It gives up when the player stops choosing (backs out): the field is gone then and
    // the count would never be reached.
    engine::Routine ForceMoveToBattlingCenter(GodData* gd, int32_t count);
};

}  // namespace talvenor::game
