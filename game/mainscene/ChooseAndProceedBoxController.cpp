/*
 * Lets the player pick one of three gold amounts and confirm it. Open clears the choice and
 * disables what cannot be afforded, Choose records an amount and enables OK, and OK runs
 * onProceed. A chosenAmount of 0 means nothing is picked.
 */
#include "game/mainscene/ChooseAndProceedBoxController.h"

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/gods/GodCommands.h"
#include "game/gods/GodData.h"
#include "game/ui/MessageBoxController.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

void ChooseAndProceedBoxController::Start() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
}

bool ChooseAndProceedBoxController::Affordable(int32_t amount) const {
    const GodData* p = gdc ? gdc->playerGodData : nullptr;
    if (!p) return false;
    if (chooseColonizeBox) return commands::QuoteColonize(*p, amount).ok();
    // With 200 gold, the default amounts 100 and 200 can be picked and 400 cannot.
    return p->gold >= amount;
}

void ChooseAndProceedBoxController::Refresh() {
    const std::pair<engine::Button*, int32_t> rows[] = {
        {buttonS, amountS}, {buttonM, amountM}, {buttonL, amountL}};
    for (auto [b, amount] : rows) {
        if (!b) continue;
        b->interactable = Affordable(amount);
        b->forceHighlight = false;
    }
    if (okButton) okButton->interactable = false;
}

void ChooseAndProceedBoxController::Open() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
    chosenAmount = 0;
    Refresh();
    if (msgBoxCtr) msgBoxCtr->Open();
}

void ChooseAndProceedBoxController::Close() {
    // The choice is lost here, so onProceed must read chosenAmount before closing the box.
    chosenAmount = 0;
    if (msgBoxCtr) msgBoxCtr->Close();
}

void ChooseAndProceedBoxController::Choose(int32_t amount, engine::Button* button) {
    const GodData* p = gdc ? gdc->playerGodData : nullptr;
    if (!p || p->gold < amount) return;
    gdc->PlayOKSound();
    chosenAmount = amount;
    // Has to come before the next two lines, as Refresh removes every highlight and disables OK.
    Refresh();
    if (button) button->forceHighlight = true;
    if (okButton) okButton->interactable = true;
}

void ChooseAndProceedBoxController::OnButtonOK() {
    if (chosenAmount == 0) return;
    if (onProceed) onProceed();
}

}  // namespace talvenor::game
