/*
 * Slides the table in a straight line until a chosen offset has been taken off its position.
 * ForceMoveTo fixes the destination and the signs of travel, and Update takes one step a frame.
 * FlickMove's edge flags, refreshed before each step, cancel the travel on an axis whose edge is
 * in view.
 */
#include "game/ui/ForceMove.h"

#include <cmath>

#include "engine/Node.h"
#include "game/ui/FlickMove.h"

namespace talvenor::game {

void ForceMove::ForceMoveTo(float x, float y) {
    if (!tableObj) return;
    const engine::Vec2 pos = tableObj->localPosition.xy();
    // Moving the table by minus the point's offset brings that point to where the offset was
    // measured from: table (1, 2) and offset (3, -1) give (-2, 3).
    destPos = pos - engine::Vec2{x, y};
    deltaX = destPos.x - pos.x;
    deltaY = destPos.y - pos.y;
    hitTopBound = hitBottomBound = hitRightBound = hitLeftBound = false;
    moving = true;
    just_started = true;
}

void ForceMove::Update(float dt) {
    if (!moving || !tableObj) return;
    engine::Vec3& pos = tableObj->localPosition;
    if (flickMove) {
        flickMove->UpdateBoundaryStatus();
        // An edge already in view: stop aiming past it on that axis, or the move never arrives.
        if (flickMove->topBarIsVisible && deltaY < 0) {
            hitTopBound = true;
            destPos.y = pos.y;
        }
        if (flickMove->bottomBarIsVisible && deltaY > 0) {
            hitBottomBound = true;
            destPos.y = pos.y;
        }
        if (flickMove->leftBarIsVisible && deltaX > 0) {
            hitLeftBound = true;
            destPos.x = pos.x;
        }
        if (flickMove->rightBarIsVisible && deltaX < 0) {
            hitRightBound = true;
            destPos.x = pos.x;
        }
    }
    count = hitTopBound + hitBottomBound + hitLeftBound + hitRightBound;
    // The sign of each delta is fixed for the whole move, so opposite edges cannot both be hit.
    // Two hits therefore mean both axes are blocked.
    if (count > 1) {
        moving = false;
        just_started = false;
        return;
    }
    const float s = tableObj->localScale.x;
    // Speed grows with the square of the scale: at scale 0.5 and dt 0.02 a step is 10 * 0.25 *
    // 0.02 = 0.05.
    const float maxStep = 10 * s * s * dt;
    const engine::Vec2 to = destPos - pos.xy();
    const float dist = to.Length();
    // Within one step of the goal the table lands exactly on it instead of overshooting; a zero
    // distance must also end here, as it is a divisor below.
    if (dist <= maxStep || dist == 0) {
        pos.x = destPos.x;
        pos.y = destPos.y;
        moving = false;
    } else {
        pos.x += to.x / dist * maxStep;
        pos.y += to.y / dist * maxStep;
    }
    just_started = false;
}

}  // namespace talvenor::game
