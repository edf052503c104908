/*
 * Decides which window stands at the bottom of the screen. Update looks at the game mode first,
 * then at an open message box, then at the command the player's god is carrying out. The show
 * methods hide all three windows before showing one, so switching needs no memory of the previous
 * one.
 */
#include "game/mainscene/TopBottomWindowController.h"

#include "engine/Scene.h"
#include "game/gods/GodData.h"
#include "game/mainscene/CommandProgressBarController.h"
#include "game/mainscene/StopPassingButtonWindowController.h"
#include "game/mainscene/TopBottomMessageWindowController.h"
#include "game/world/DialogRegistry.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

void TopBottomWindowController::Start() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
    HideAll();
}

void TopBottomWindowController::HideAll() {
    if (progressBarWindow) progressBarWindow->Hide();
    if (stopPassingWindow) stopPassingWindow->Hide();
    if (messageWindow) messageWindow->Hide();
}

void TopBottomWindowController::showProgressBarWindow() {
    HideAll();
    if (progressBarWindow) progressBarWindow->Show();
}

void TopBottomWindowController::showStopPassingWindow() {
    HideAll();
    if (stopPassingWindow) stopPassingWindow->Show();
}

void TopBottomWindowController::showMessageWindow() {
    HideAll();
    if (messageWindow) messageWindow->Show();
}

// Show and Hide are called again each frame even when nothing changed, so they must stay cheap and
// harmless to repeat.
void TopBottomWindowController::Update(float) {
    if (!gdc) return;
    // Select mode plays in the main scene before anyone has a command: the line under the table
    // would ask for one, and the scene's first frames still run in main mode.
    if (gdc->currentGameMode == GAME_MODE::SELECT) {
        HideAll();
        return;
    }
    // In the remaining modes the windows keep the state they were left in.
    if (gdc->currentGameMode != GAME_MODE::MAIN) return;
    if (gdc->mBoxesCtr && gdc->mBoxesCtr->messageBoxOpen) {
        HideAll();
        return;
    }
    // With no player god the command counts as NONE, which ends in the default case and shows the
    // message line.
    const COMMAND c = gdc->playerGodData ? gdc->playerGodData->commandInProgress : COMMAND::NONE;
    switch (c) {
        case COMMAND::DEVELOP:
        case COMMAND::INCREASE_HEART:
        case COMMAND::SEARCH:
        case COMMAND::COLONIZE:
        case COMMAND::ENH_PARAMETER:
        case COMMAND::ENH_WPN_OFN:
        case COMMAND::ENH_WPN_DEF:
        case COMMAND::ENH_WPN_TRK:
        case COMMAND::AFTER_BATTLE:
            showProgressBarWindow();
            break;
        case COMMAND::REST:
            showStopPassingWindow();
            break;
        default:
            showMessageWindow();
            break;
    }
}

}  // namespace talvenor::game
