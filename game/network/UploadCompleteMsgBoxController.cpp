/*
 * Fills in the network ID and passcode texts, then opens the message box; a missing node, text
 * shape or box is skipped without stopping the rest.
 */
#include "game/network/UploadCompleteMsgBoxController.h"

#include "engine/Node.h"
#include "game/ui/MessageBoxController.h"

namespace talvenor::game {

void UploadCompleteMsgBoxController::Open(const std::string& nid, int32_t passcode) {
    if (idText)
        if (auto* t = idText->ShapeAs<engine::TextShape>()) t->text = nid;
    if (passcodeText)
        if (auto* t = passcodeText->ShapeAs<engine::TextShape>())
            t->text = std::to_string(passcode);
    if (mbc) mbc->Open();
}

}  // namespace talvenor::game
