/*
 * Brings up the upload dialog once the player's network ID is settled, and hands the upload itself
 * to the network controller. Opening requests an ID if there is none, then a routine polls until
 * online syncing ends or the wait runs out. While the box is open, an ID text that is still empty
 * is filled in again on update.
 */
#include "game/network/UploadGameDataMsgBoxController.h"

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "game/network/NetworkDataController.h"
#include "game/ui/MessageBoxController.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

void UploadGameDataMsgBoxController::Open() {
    if (!ndc || !gdc) return;
    if (gdc->playerNetworkID.empty() && !ndc->busy()) ndc->ObtainNetworkID();
    StartRoutine(OpenWhenIdIsKnown());
}

engine::Routine UploadGameDataMsgBoxController::OpenWhenIdIsKnown() {
    const double start = runtime().time().realtimeSinceStartup;
    for (;;) {
        if (!ndc->syncing_data_online) {
            UpdateNetworkIDText();
            if (mbc) mbc->Open();
            co_return;
        }
        co_await engine::WaitSeconds(0.1);
        // The elapsed time is cut to whole seconds first: 6.9 becomes 6, which is not above 6, so
        // the time-out comes after 7 seconds.
        if (static_cast<int>(runtime().time().realtimeSinceStartup - start) > kIdWaitSeconds) {
            const auto& title = network_texts::TimeoutTitle();
            const auto& msg = network_texts::TimeoutMsg();
            if (ndc->openNotice) ndc->openNotice(title, msg);
            co_return;
        }
    }
}

void UploadGameDataMsgBoxController::UpdateNetworkIDText() {
    if (!idText || !ndc) return;
    if (auto* t = idText->ShapeAs<engine::TextShape>()) t->text = ndc->GetNetworkIDString(true);
}

void UploadGameDataMsgBoxController::Update(float) {
    if (!idText || !mbc || !mbc->isOpen) return;
    if (auto* t = idText->ShapeAs<engine::TextShape>(); t && t->text.empty()) UpdateNetworkIDText();
}

void UploadGameDataMsgBoxController::OnButtonStartUpload() {
    if (mbc) mbc->InstantClose();
    if (ndc) ndc->UploadGameData();
}

}  // namespace talvenor::game
