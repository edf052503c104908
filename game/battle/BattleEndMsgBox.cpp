/*
 * Finishes a battle once its result dialog is confirmed: the controller applies the result, then
 * what the invaded god lost goes to the invader, and on a player battle a notice lists it.
 * OnButtonBattleResultOK fills the four taken amounts and OpenBattlePillageMsgBox reads them,
 * possibly much later when the disappearance notice closes, so they must stay untouched in
 * between. Nothing is applied unless the battle controller is linked and holds both gods.
 */
#include "game/battle/BattleEndMsgBox.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/battle/BattleController.h"
#include "game/gods/GodData.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemList.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

using engine::Log;

void BattleEndMsgBox::Start() {
    if (gdc == nullptr) gdc = scene()->FindBehaviour<GameDataController>();
}

void BattleEndMsgBox::SetMessage(const std::string& jp, const std::string& en) {
    msgJPN = jp;
    msgENG = en;
}

void BattleEndMsgBox::Open() {
    isOpen = true;
}

void BattleEndMsgBox::OnButtonBattleResultOK() {
    BattleController* bc = battleController;
    if (!isOpen || bc == nullptr) return;
    isOpen = false;
    goldTaken = stoneTaken = swordTaken = economyTaken = 0;
    godDeadShown = false;
    GodData* inv = bc->invadingGD;
    GodData* invd = bc->invadedGD;
    if (inv == nullptr || invd == nullptr) return;
    bc->OnButtonBattleResultOK();
    if (gdc == nullptr) gdc = bc->gdc;

    // Measured after the refresh: a god left with one-year pieces has no area, and is pillaged
    // now rather than dying on its next tick with everything it owned.
    const bool pillaged = invd->GetRegionAmount() == 0;
    // The amounts are read before they are cleared, and the weapons counted before they change
    // hands, or the notice would report nothing taken. With the economy set to 0 here, the
    // difference below becomes the whole economy from before the battle.
    if (pillaged) {
        invd->SetEconomy(0);
        goldTaken = invd->GetGold();
        stoneTaken = invd->GetEnhancementStoneAmount();
        ItemList* items = gdc ? gdc->itemList : invd->itemList;
        swordTaken = items ? static_cast<int32_t>(items->GetOwnedWeaponsList(invd->god).size()) : 0;
        inv->AddGold(goldTaken);
        inv->AddEnhancementStoneAmount(stoneTaken);
        if (items) items->GetAllOwnedItems(inv->god, invd->god);
        invd->SetGold(0);
        invd->SetEnhancementStoneAmount(0);
    }
    // With 120 before the battle and 90 left, 30 goes to the invader; a pillaged god has 0 left,
    // so the invader gets all 120.
    economyTaken = bc->invadedGodEconomyBefore - invd->GetEconomy();
    Log::Info(fmt::format("★Taken Economy = {} / Economy Before = {} -> Economy After = {}",
                          economyTaken, bc->invadedGodEconomyBefore, invd->GetEconomy()));
    inv->AddEconomy(economyTaken);
    inv->UpdateSwordAmount();
    invd->UpdateSwordAmount();

    if (pillaged) {
        // Comes after the handover, because the steps above still read the fallen god's gold,
        // stones and items.
        invd->SetToDead();
        godDeadShown = true;
        if (openGodDeadMsgBox) openGodDeadMsgBox(bc);
    }
    if (!bc->playerBattle) return;
    if (bc->CheckGameEnded()) return;
    // The disappearance notice opens the seizure notice when it closes.
    if (pillaged && openGodDeadMsgBox) return;
    OpenBattlePillageMsgBox();
}

void BattleEndMsgBox::OpenBattlePillageMsgBox() {
    if (goldTaken == 0 && stoneTaken == 0 && swordTaken == 0 && economyTaken == 0) return;
    const GodData* invd = battleController ? battleController->invadedGD : nullptr;
    if (invd == nullptr) return;
    std::string jp = FormatText("battle.seizure.intro", true, invd->nameJapanese);
    std::string en = FormatText("battle.seizure.intro", false, invd->nameEnglish);
    // Kinds with nothing taken get no text: with 50 gold, 0 stones, 2 swords and 10 economy, three
    // entries follow the intro.
    auto add = [&](int32_t n, std::string_view key) {
        if (n <= 0) return;
        jp += FormatText(key, true, n);
        en += FormatText(key, false, n);
    };
    add(goldTaken, "battle.seizure.gold");
    add(stoneTaken, "battle.seizure.stone");
    add(swordTaken, "battle.seizure.sword");
    add(economyTaken, "battle.seizure.economy");
    Log::Info(jp);
    Log::Info(en);
    StartRoutine(OpenObtainedMsgBox(jp, en));
}

// The texts come by value because the routine lives on past its first wait, when the caller's
// local strings are gone.
engine::Routine BattleEndMsgBox::OpenObtainedMsgBox(std::string strJP, std::string strEN) {
    co_await engine::WaitSeconds(0.2);
    if (gdc) gdc->PlayNotificationSound();
    obtainedJPN = std::move(strJP);
    obtainedENG = std::move(strEN);
    obtainedOpen = true;
    const BilingualText& title = FixedText("battle.seizure.title");
    if (openMessageBox) openMessageBox(title.ja, title.en, obtainedJPN, obtainedENG);
}

}  // namespace talvenor::game
