/*
 * Offers up to three retreat amounts worked out from the regions the player has in the battle.
 * Open clears the last choice, a size button stores a new one and unlocks OK, and OK closes the
 * dialog and lets the controller carry the retreat out. The chosen amount stays in chosenAmount
 * after closing.
 */
#include "game/battle/ChooseRetreatAmountMsgBoxController.h"

#include <algorithm>

#include "game/battle/BattleController.h"
#include "game/gods/GodData.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

int32_t ChooseRetreatAmountMsgBoxController::PlayerShare() const {
    const GodData* player = playerBC ? playerBC->PlayerGodData() : nullptr;
    return player ? player->battlingRegionAmount : 0;
}

void ChooseRetreatAmountMsgBoxController::Open() {
    chosenAmount = 0;
    chosenButton = 0;
    UpdateButtonStatus();
    okButtonEnabled = false;
    isOpen = true;
}

void ChooseRetreatAmountMsgBoxController::UpdateButtonStatus() {
    const int32_t r = PlayerShare();
    // A share of 100 offers 25, 50 and 99, the largest leaving one region. A share of 3 gives 1, 1
    // and 2, so the middle button is switched off.
    amountS = std::max(r / 4, 1);
    amountM = std::max(r / 2, 1);
    amountL = std::max(r - 1, 1);
    buttonSEnabled = true;
    textAmountS = std::to_string(amountS);
    // A second button offering 1 would only repeat the first.
    buttonMEnabled = amountM != 1;
    textAmountM = buttonMEnabled ? std::to_string(amountM) : "-";
    buttonLEnabled = amountL != 1;
    textAmountL = buttonLEnabled ? std::to_string(amountL) : "-";
}

void ChooseRetreatAmountMsgBoxController::Choose(int32_t amount, char button) {
    // The share is read afresh, as it may have changed since the amounts were worked out. With a
    // share of 0 the buttons still hold 1, and this check refuses it.
    if (!isOpen || PlayerShare() < amount) return;
    if (playerBC && playerBC->gdc) playerBC->gdc->PlayOKSound();
    chosenAmount = amount;
    chosenButton = button;
    okButtonEnabled = true;
    UpdateButtonStatus();
}

void ChooseRetreatAmountMsgBoxController::OnButtonS() {
    Choose(amountS, 'S');
}

void ChooseRetreatAmountMsgBoxController::OnButtonM() {
    if (buttonMEnabled) Choose(amountM, 'M');
}

void ChooseRetreatAmountMsgBoxController::OnButtonL() {
    if (buttonLEnabled) Choose(amountL, 'L');
}

void ChooseRetreatAmountMsgBoxController::OnButtonOK() {
    if (!isOpen || !okButtonEnabled) return;
    isOpen = false;
    if (playerBC) playerBC->OnButtonRetreatProceed();
}

}  // namespace talvenor::game
