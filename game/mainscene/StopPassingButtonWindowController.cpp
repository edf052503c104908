/*
 * Shows and hides the window by moving its node to one of two marker positions; the node itself is
 * not deactivated.
 */
#include "game/mainscene/StopPassingButtonWindowController.h"

#include "engine/Node.h"

namespace talvenor::game {

void StopPassingButtonWindowController::Show() {
    if (showPosObj) node()->localPosition = showPosObj->localPosition;
    showing = true;
}

void StopPassingButtonWindowController::Hide() {
    if (hidePosObj) node()->localPosition = hidePosObj->localPosition;
    showing = false;
}

}  // namespace talvenor::game
