/*
 * Stores the starting positions once, then places the picture from them each frame.
 */
#include "game/ui/BackImageController.h"

#include "engine/Node.h"
#include "engine/Runtime.h"

namespace talvenor::game {

void BackImageController::Start() {
    initialPos = node()->localPosition;
    if (tableObj) tableCenterPos = tableObj->WorldPosition().xy();
    screenCenterPos = runtime().camera().position;
}

void BackImageController::LateUpdate(float) {
    if (!tableObj) return;
    const engine::Vec2 t = tableObj->WorldPosition().xy();
    // Worked out from the stored start rather than added up, so errors don't build up: a table
    // moved by 30 puts the picture 10 from initialPos.
    node()->localPosition = {initialPos.x + (t.x - tableCenterPos.x) / 3,
                             initialPos.y + (t.y - tableCenterPos.y) / 3, initialPos.z};
}

}  // namespace talvenor::game
