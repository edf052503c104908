#include "game/network/InputDownloadInfoMsgBoxController.h"

#include "engine/ui/Button.h"
#include "engine/ui/TextInput.h"
#include "game/network/NetworkDataController.h"
#include "game/ui/MessageBoxController.h"

namespace talvenor::game {

void InputDownloadInfoMsgBoxController::Open() {
    UpdateProceedButtonStatus();
    if (mbc) mbc->Open();
}

bool InputDownloadInfoMsgBoxController::ProceedEnabled() const {
    return idFirst && idSecond && passcode && idFirst->text().size() == 5 &&
           idSecond->text().size() == 5 && passcode->text().size() == 4;
}

void InputDownloadInfoMsgBoxController::UpdateProceedButtonStatus() {
    if (!proceed) return;
    const bool on = ProceedEnabled();
    proceed->interactable = on;
    proceed->forceHighlight = on;
}

void InputDownloadInfoMsgBoxController::OnValueChanged() {
    UpdateProceedButtonStatus();
}

void InputDownloadInfoMsgBoxController::OnButtonProceed() {
    if (!ProceedEnabled() || !ndc) return;
    // The dialog stays open under the connecting dialog until the download has been checked;
    // a refused one leaves the typed values for another try.
    if (ndc->DownloadGameData(idFirst->text() + idSecond->text(), passcode->text()) && mbc)
        mbc->InstantClose();
}

}  // namespace talvenor::game
