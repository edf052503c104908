#include "game/battle/BackToBeforeBattleMsgBoxController.h"

#include "engine/Scene.h"
#include "game/battle/BattleController.h"
#include "game/battle/SavedGameRestorer.h"
#include "game/ui/MessageBoxController.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

void BackToBeforeBattleMsgBoxController::Open() {
    if (gdc == nullptr) gdc = scene()->FindBehaviour<GameDataController>();
    isOpen = true;
    if (mbc == nullptr) return;
    // Say what will really happen: without an automatic save there is nothing to reload, and the
    // battle is called off with every region back where it was.
    auto* bc = gdc ? dynamic_cast<BattleController*>(gdc->playerBC) : nullptr;
    const bool hasSave = bc && bc->gameStartMBC && bc->gameStartMBC->HasAutoSave();
    const BilingualText& question =
        FixedText(hasSave ? "battle.backToBefore.fromAutoSave" : "battle.backToBefore.regionsBack");
    mbc->setMessageText(question.ja, question.en);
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
