#include "game/battle/BackToBeforeBattleMsgBoxController.h"

#include "engine/Scene.h"
#include "game/battle/BattleController.h"
#include "game/battle/SavedGameRestorer.h"
#include "game/ui/MessageBoxController.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

void BackToBeforeBattleMsgBoxController::Open() {
    if (gdc == nullptr) gdc = scene()->FindBehaviour<GameDataController>();
    isOpen = true;
    if (mbc == nullptr) return;
    // Say what will really happen: without an automatic save there is nothing to reload, and the
    // battle is called off with every region back where it was.
    auto* bc = gdc ? dynamic_cast<BattleController*>(gdc->playerBC) : nullptr;
    const bool hasSave = bc && bc->gameStartMBC && bc->gameStartMBC->HasAutoSave();
    if (hasSave)
        mbc->setMessageText(
            "戦闘をやめて、戦闘前の状態に戻りますか？\n（最後の自動保存から再開します）",
            "Stop the battle and go back to before it?\n(The game resumes from the last "
            "automatic save.)");
    else
        mbc->setMessageText(
            "戦闘をやめて、戦闘前の状態に戻りますか？\n（この戦闘で動いた領域は元に戻ります）",
            "Stop the battle and go back to before it?\n(Any region moved in this battle goes "
            "back.)");
    mbc->closing = false;
    mbc->Open();
}

void BackToBeforeBattleMsgBoxController::Close() {
    isOpen = false;
    if (mbc && mbc->isOpen) mbc->Close();
}

void BackToBeforeBattleMsgBoxController::BackToBeforeBattle() {
    if (!isOpen) return;
    Close();
    if (gdc == nullptr) gdc = scene()->FindBehaviour<GameDataController>();
    if (gdc == nullptr) return;
    if (auto* bc = dynamic_cast<BattleController*>(gdc->playerBC)) bc->ForceEndBattle();
}

}  // namespace talvenor::game
