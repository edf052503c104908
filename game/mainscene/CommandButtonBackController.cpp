/*
 * Moves the back button between two marks: Start takes the hide mark's whole position, while Show
 * and Hide change only y and keep x and z.
 */
#include "game/mainscene/CommandButtonBackController.h"

#include "engine/Node.h"

namespace talvenor::game {

void CommandButtonBackController::Start() {
    if (hidePosObj) node()->localPosition = hidePosObj->localPosition;
    showing = false;
}

void CommandButtonBackController::Show() {
    if (showPosObj) node()->localPosition.y = showPosObj->localPosition.y;
    showing = true;
}

void CommandButtonBackController::Hide() {
    if (hidePosObj) node()->localPosition.y = hidePosObj->localPosition.y;
    showing = false;
}

}  // namespace talvenor::game
