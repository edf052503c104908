/*
 * Mirrors the network controller's syncing flag onto the message box each frame, acting only when
 * flag and box disagree.
 */
#include "game/network/ConnectingMsgBoxController.h"

#include "game/network/NetworkDataController.h"
#include "game/ui/MessageBoxController.h"

namespace talvenor::game {

void ConnectingMsgBoxController::Update(float) {
    if (!mbc || !ndc) return;
    if (ndc->syncing_data_online && !mbc->isOpen) mbc->InstantOpen();
    if (!ndc->syncing_data_online && mbc->isOpen) mbc->InstantClose();
}

}  // namespace talvenor::game
