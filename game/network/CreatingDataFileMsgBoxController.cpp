/*
 * Puts the upload or the download wording into one message box before opening it, and closes that
 * box again; without a box both calls do nothing.
 */
#include "game/network/CreatingDataFileMsgBoxController.h"

#include "game/network/NetworkTexts.h"
#include "game/ui/MessageBoxController.h"

namespace talvenor::game {

void CreatingDataFileMsgBoxController::InstantOpen(bool upload) {
    if (!mbc) return;
    const TextPair& msg =
        upload ? network_texts::CreatingUpload() : network_texts::CreatingDownload();
    mbc->setMessageText(msg.jpn, msg.eng);
    mbc->InstantOpen();
}

void CreatingDataFileMsgBoxController::InstantClose() {
    if (mbc) mbc->InstantClose();
}

}  // namespace talvenor::game
