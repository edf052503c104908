/*
 * Sets the greying overlays of the five main commands from what the player's god can do at the
 * moment of the call; nothing here watches for changes, so UpdateButtonStatus has to be called
 * again whenever that may have moved.
 */
#include "game/mainscene/MainCommandButtonsEnableDisable.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/gods/GodData.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

void MainCommandButtonsEnableDisable::Start() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
}

void MainCommandButtonsEnableDisable::UpdateButtonStatus() {
    GodData* p = gdc ? gdc->playerGodData : nullptr;
    if (!p) return;
    // A full table greys out colonizing whatever CanColonize answers.
    const bool allOccupied = gdc->ctc && gdc->ctc->allRegionsOccupied;
    auto set = [](engine::Node* n, bool on) {
        if (n) n->SetActive(on);
    };
    set(developDisabledObj, !p->CanDevelop());
    set(colonizeDisabledObj, !p->CanColonize() || allOccupied);
    set(battleDisabledObj, !p->CanBattle());
    set(heartDisabledObj, !p->CanIncreaseHeart());
    // Enhancement is always offered: without stones the menu still explains what it needs.
    set(enhanceDisabledObj, false);
}

}  // namespace talvenor::game
