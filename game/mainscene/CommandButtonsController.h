#pragma once
#include "engine/Behaviour.h"
#include "engine/Types.h"
#include "game/world/Enums.h"

namespace talvenor::game {

class GameDataController;
class DialogRegistry;
class CommandButtonBackController;
class TopBottomMessageWindowController;

// The bar of command buttons at the bottom. It slides up and down between two marks and, being
// wider than a phone screen, sideways under the two arrows.
class CommandButtonsController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    COMMAND_BUTTON_MOVE commandButtonMove = COMMAND_BUTTON_MOVE::NONE;
    engine::Vec3 PosBefore;
    engine::Node* showPosObj = nullptr;
    engine::Node* hidePosObj = nullptr;
    TopBottomMessageWindowController* topBottomMsgWindowCtr = nullptr;
    engine::Node* bottomLeftCornerObj = nullptr;
    engine::Node* topRightCornerObj = nullptr;
    CommandButtonBackController* backButtonCtr = nullptr;
    engine::Node* leftPartObj = nullptr;
    engine::Node* rightPartObj = nullptr;
    bool leftPartShowing = true;
    bool rightPartShowing = true;
    engine::Node* arrowLeftObj = nullptr;
    engine::Node* arrowRightObj = nullptr;
    float moveX = 0;
    DialogRegistry* mBoxesCtr = nullptr;
    bool showing = false;
    engine::Vec3 vec3;

    static constexpr float kHideDelaySecs = 0.1f;
    static constexpr float kSlideSpeed = 2000;

    void Start() override;
    void Update(float dt) override;

    void Show();
    // Hides 0.1 s later; a Show() before then cancels it.
    void Hide();
    void InstantHide();
    void OnButtonArrowLeft();
    void OnButtonArrowRight();
    bool ButtonsMoving() const { return commandButtonMove != COMMAND_BUTTON_MOVE::NONE; }
    bool HidePending() const { return pendingHide_ != 0; }

  private:
    void MoveToY(const engine::Node* mark);
    engine::InvokeId pendingHide_ = 0;
};

}  // namespace talvenor::game
