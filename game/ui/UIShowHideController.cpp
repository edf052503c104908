/*
 * Start keeps the node's laid-out position, and Update writes either that or the parking place on
 * every frame, so a position set elsewhere does not last.
 */
#include "game/ui/UIShowHideController.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

// The mode sets the depth: BATTLE parks at y = -4000, SELECT at -8000, and a mode without its own
// case at -2000.
engine::Vec3 UIShowHideController::HidePosition(GAME_MODE mode) {
    float factor = 1;
    switch (mode) {
        case GAME_MODE::TITLE:
            factor = 3;
            break;
        case GAME_MODE::BATTLE:
            factor = 2;
            break;
        case GAME_MODE::SELECT:
            factor = 4;
            break;
        default:
            factor = 1;
            break;
    }
    return {0, -2000 * factor, 0};
}

void UIShowHideController::Start() {
    showPosition_ = node()->localPosition;
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
}

void UIShowHideController::Update(float) {
    if (!gdc) return;
    node()->localPosition =
        gdc->currentGameMode == showGameMode ? showPosition_ : HidePosition(showGameMode);
}

}  // namespace talvenor::game
