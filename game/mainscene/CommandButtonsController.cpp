/*
 * Places the command bar at one of two marks vertically and slides it sideways between x = 0 and
 * moveX. Start measures moveX and hides the bar; an arrow press only records a direction, and
 * Update does the sliding frame by frame until x stops changing. Hide is delayed through a single
 * queued call, which Show cancels.
 */
#include "game/mainscene/CommandButtonsController.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/world/DialogRegistry.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

void CommandButtonsController::Start() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
    if (!mBoxesCtr && gdc) mBoxesCtr = gdc->mBoxesCtr;
    // The distance that brings the bar's right end to the screen's right edge, measured once
    // before any slide. With the end at 700 and the corner at 400 it is -300, so the bar travels
    // left by 300.
    if (topRightCornerObj && rightPartObj)
        moveX = topRightCornerObj->WorldPosition().x - rightPartObj->WorldPosition().x;
    PosBefore = node()->localPosition;
    InstantHide();
}

// Copies y and z but leaves x alone, because x belongs to the sideways slide.
void CommandButtonsController::MoveToY(const engine::Node* mark) {
    if (!mark) return;
    engine::Vec3& p = node()->localPosition;
    p.y = mark->localPosition.y;
    p.z = mark->localPosition.z;
}

void CommandButtonsController::Show() {
    // The main scene asks for a hide on every frame a command runs; a hide still queued from
    // those frames must not take the bar away again right after it came back.
    if (pendingHide_ != 0) {
        CancelInvoke(pendingHide_);
        pendingHide_ = 0;
    }
    MoveToY(showPosObj);
    showing = true;
}

void CommandButtonsController::Hide() {
    // Repeated calls do not restart the delay; the first one's timer counts. Otherwise a hide
    // requested on each frame would be pushed back forever.
    if (pendingHide_ != 0) return;
    pendingHide_ = Invoke(
        [this] {
            pendingHide_ = 0;
            InstantHide();
        },
        kHideDelaySecs);
}

void CommandButtonsController::InstantHide() {
    MoveToY(hidePosObj);
    showing = false;
}

void CommandButtonsController::OnButtonArrowLeft() {
    if (gdc) gdc->PlayOKSound();
    commandButtonMove = COMMAND_BUTTON_MOVE::LEFT;
}

void CommandButtonsController::OnButtonArrowRight() {
    if (gdc) gdc->PlayOKSound();
    commandButtonMove = COMMAND_BUTTON_MOVE::RIGHT;
}

void CommandButtonsController::Update(float dt) {
    const bool dialogOpen = mBoxesCtr && mBoxesCtr->messageBoxOpen;
    const float leftEnd = leftPartObj ? leftPartObj->WorldPosition().x : 0;
    const float rightEnd = rightPartObj ? rightPartObj->WorldPosition().x : 0;
    // A missing corner falls back to the bar's own end, so the comparisons below find nothing
    // beyond the screen and the arrow stays hidden.
    const float screenLeft = bottomLeftCornerObj ? bottomLeftCornerObj->WorldPosition().x : leftEnd;
    const float screenRight = topRightCornerObj ? topRightCornerObj->WorldPosition().x : rightEnd;
    // A shown bar follows its mark, which keeps above the screen's unsafe bottom strip.
    if (showing) MoveToY(showPosObj);
    const bool arrowsLive = showing && !dialogOpen;
    if (arrowLeftObj) arrowLeftObj->SetActive(arrowsLive && leftEnd < screenLeft);
    if (arrowRightObj) arrowRightObj->SetActive(arrowsLive && rightEnd > screenRight);

    if (!gdc ||
        (gdc->currentGameMode != GAME_MODE::MAIN && gdc->currentGameMode != GAME_MODE::BATTLE))
        return;
    leftPartShowing = leftEnd >= screenLeft;
    rightPartShowing = rightEnd <= screenRight;
    engine::Vec3& p = node()->localPosition;
    const float step = kSlideSpeed * dt;
    // Each branch approaches its target from either side and clamps there. With moveX -300, x -290
    // and a step of 32, the result is max(-300, -322) = -300, so the bar does not overshoot.
    if (commandButtonMove == COMMAND_BUTTON_MOVE::RIGHT)
        p.x = p.x < moveX ? std::min(moveX, p.x + step) : std::max(moveX, p.x - step);
    else if (commandButtonMove == COMMAND_BUTTON_MOVE::LEFT)
        p.x = p.x < 0 ? std::min(0.f, p.x + step) : std::max(0.f, p.x - step);
    // A frame that leaves x unchanged ends the move, so ButtonsMoving() turns false one update
    // after the target is reached, not on arrival.
    if (p.x == PosBefore.x) commandButtonMove = COMMAND_BUTTON_MOVE::NONE;
    PosBefore = p;
}

}  // namespace talvenor::game
