/*
 * Moves the table by pointer drag or arrow keys and keeps its edges at the screen's. Each Update
 * first refreshes the four edge flags, then does one of three things: a key pan, a drag step or
 * SnapBack. The flags decide which directions are blocked and which gaps SnapBack closes, so they
 * must be refreshed before the table moves.
 */
#include "game/ui/FlickMove.h"

#include <cmath>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "game/world/DialogRegistry.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

void FlickMove::Start() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
}

void FlickMove::UpdateBoundaryStatus() {
    // With any of these nodes missing, the flags keep their last values.
    if (!topBarObj || !bottomBarObj || !leftBarObj || !rightBarObj || !topBoundaryObj ||
        !bottomBoundaryObj || !leftBoundaryObj || !topRightCorner)
        return;
    // A bar at or inside its boundary means that edge of the table is in view.
    topBarIsVisible = topBarObj->WorldPosition().y <= topBoundaryObj->WorldPosition().y;
    bottomBarIsVisible = bottomBarObj->WorldPosition().y >= bottomBoundaryObj->WorldPosition().y;
    leftBarIsVisible = leftBarObj->WorldPosition().x >= leftBoundaryObj->WorldPosition().x;
    rightBarIsVisible = rightBarObj->WorldPosition().x <= topRightCorner->WorldPosition().x;
}

void FlickMove::Update(float) {
    if (!tableObj) return;
    UpdateBoundaryStatus();
    const engine::InputSnapshot& in = input();
    const engine::Vec2 p = runtime().camera().ScreenToWorld(in.pointerPosition);
    const bool pinching = gdc && gdc->pinching;
    if (in.pointerPressed && dragEnabled) {
        // A drag is measured from these two anchors rather than from frame to frame, so an edge
        // that held the table back leaves no lasting offset between table and pointer.
        clickStartPos = p;
        transStartPos = tableObj->localPosition;
        isDragging = true;
    }
    if (in.pointerReleased) isDragging = false;

    // Left and Right pan the table as Up and Down zoom it; a dialog keeps the keys to itself.
    const bool dialogOpen = gdc && gdc->mBoxesCtr && gdc->mBoxesCtr->messageBoxOpen;
    // Both arrows held together cancel out. A drag in progress takes priority over the keys.
    if (!isDragging && !dialogOpen && in.keyLeft != in.keyRight) {
        // The right arrow moves the table left, which brings its right part into view.
        const float step = kKeyPanSpeed * time().deltaTime * (in.keyRight ? -1.0f : 1.0f);
        const engine::Vec3 c = tableObj->localPosition;
        // The same edges as a drag: the table's end stays on screen.
        if ((step > 0 && !leftBarIsVisible) || (step < 0 && !rightBarIsVisible))
            tableObj->localPosition = {c.x + step, c.y, c.z};
        return;
    }
    if (isDragging && !pinching && in.pointerHeld) {
        // With the table at x 2, a press at 1 and the pointer now at 1.5, the target is 2.5.
        engine::Vec2 target = transStartPos.xy() + p - clickStartPos;
        const engine::Vec3 c = tableObj->localPosition;
        // Each test compares with the current position, so a visible edge blocks only the move
        // that would widen its gap; the table can still be moved the other way.
        if (topBarIsVisible && target.y < c.y) target.y = c.y;
        if (bottomBarIsVisible && target.y > c.y) target.y = c.y;
        if (leftBarIsVisible && target.x > c.x) target.x = c.x;
        if (rightBarIsVisible && target.x < c.x) target.x = c.x;
        tableObj->localPosition = {target.x, target.y, 0};
        return;
    }
    SnapBack();
}

void FlickMove::SnapBack() {
    if (!topBarObj || !topBoundaryObj) return;
    engine::Vec3& pos = tableObj->localPosition;
    if (topBarIsVisible) {
        // Stopping 0.01 short leaves the top bar just inside its boundary, so the edge still
        // counts as visible and the next call adds about nothing. If top and bottom are both in
        // view, only the top is aligned; likewise left goes before right.
        pos.y +=
            std::fabs(topBarObj->WorldPosition().y - topBoundaryObj->WorldPosition().y) - 0.01f;
    } else if (bottomBarIsVisible) {
        pos.y -= std::fabs(bottomBarObj->WorldPosition().y - bottomBoundaryObj->WorldPosition().y);
    }
    if (leftBarIsVisible) {
        pos.x -= std::fabs(leftBarObj->WorldPosition().x - leftBoundaryObj->WorldPosition().x);
    } else if (rightBarIsVisible) {
        pos.x += std::fabs(rightBarObj->WorldPosition().x - topRightCorner->WorldPosition().x);
    }
}

}  // namespace talvenor::game
