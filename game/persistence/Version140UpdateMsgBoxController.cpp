/*
 * Looks up the world data in Awake when none was set, opens the notice only if the stored version
 * falls in the range, and answers true even when no message box is attached.
 */
#include "game/persistence/Version140UpdateMsgBoxController.h"

#include "engine/Scene.h"
#include "game/ui/MessageBoxController.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

void Version140UpdateMsgBoxController::Awake() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
}

bool Version140UpdateMsgBoxController::CheckAndOpen() {
    if (!gdc || !WrittenBefore140(gdc->savedFileGameVersion)) return false;
    if (mbc) mbc->Open();
    return true;
}

void Version140UpdateMsgBoxController::OnButtonOK() {
    if (gdc) gdc->PlayOKSound();
    if (mbc) mbc->Close();
}

}  // namespace talvenor::game
