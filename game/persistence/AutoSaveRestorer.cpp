/*
 * Reports an automatic save only if a god is recorded for it and that god's game exists, and
 * passes recovery to the game data controller.
 */
#include "game/persistence/AutoSaveRestorer.h"

#include "game/world/GameDataController.h"

namespace talvenor::game {

bool AutoSaveRestorer::HasAutoSave() const {
    return gdc != nullptr && gdc->lastAutoSavedGod != GOD::NONE &&
           gdc->SavedDataExists(gdc->lastAutoSavedGod);
}

void AutoSaveRestorer::OnButtonRecoverGame() {
    if (gdc) gdc->RecoverLastGameData();
}

}  // namespace talvenor::game
