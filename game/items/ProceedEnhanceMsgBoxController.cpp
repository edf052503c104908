/*
 * Asks the player to confirm an enhancement and starts it on OK. The two Open methods prepare the
 * same box, one for the god's parameters and one for a sword, and itemData records which: null
 * means parameters. OnButtonOK reads that field and either hands over to the matching callback, if
 * one is set, or runs the command and closes the dialogs itself. So an Open must come before OK,
 * and the sword passed in must stay alive until the box is answered.
 */
#include "game/items/ProceedEnhanceMsgBoxController.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/gods/GodData.h"
#include "game/items/DialogParts.h"
#include "game/items/EnhanceWeaponMsgBoxController.h"
#include "game/items/SwordCommands.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/ui/MessageBoxesController.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemData.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

namespace dp = dialog_parts;

void ProceedEnhanceMsgBoxController::Start() {
    if (gdc == nullptr) gdc = scene()->FindBehaviour<GameDataController>();
}

std::string ProceedEnhanceMsgBoxController::ParameterProgressText(bool japanese) {
    return FixedText("items.enhance.parameterProgress").In(japanese);
}

// The command's own display text, taken from gdc, is put into the sentence, so the bar names what
// is being raised.
std::string ProceedEnhanceMsgBoxController::WeaponProgressText(bool japanese,
                                                               const GameDataController& gdc,
                                                               COMMAND c) {
    const std::string name = gdc.GetEnhanceCommandString(c);
    return FormatText("items.enhance.swordProgress", japanese, name);
}

// Picks the plural sentence from two stones up: 3 stones use confirmStones, while 1 uses
// confirmOneStone. Both get the same two arguments in the same order.
std::string ProceedEnhanceMsgBoxController::ParameterConfirmText(bool japanese, int32_t stones,
                                                                 int32_t gold) {
    return FormatText(stones >= 2 ? "items.enhance.confirmStones" : "items.enhance.confirmOneStone",
                      japanese, stones, gold);
}

// The amounts and the price are read from the player's data as they stand now, so they must be
// filled in before this call. Without a player god or a message box nothing opens.
void ProceedEnhanceMsgBoxController::Open() {
    if (gdc == nullptr) gdc = scene()->FindBehaviour<GameDataController>();
    GodData* p = gdc != nullptr ? gdc->playerGodData : nullptr;
    if (p == nullptr || mbc == nullptr) return;
    amount = 1;
    delta = 0;
    // Clears any sword left from an earlier opening; otherwise OK would enhance that sword instead
    // of the parameters.
    itemData = nullptr;
    command = enhWeaponCommand = COMMAND::ENH_PARAMETER;
    const EnhancingParametersData& e = p->enhancingParametersData;
    goldAmount = e.goldToConsume;
    mbc->setTitleText(FixedText("items.enhanceParameters2").ja,
                      FixedText("items.enhanceParameters2").en);
    mbc->setMessageText(ParameterConfirmText(true, e.enhStoneToConsume, e.goldToConsume),
                        ParameterConfirmText(false, e.enhStoneToConsume, e.goldToConsume));
    engine::Log::Info(fmt::format("強化設定：{} / {} / {} / {}", e.enhancingTerrOfnAmount,
                                  e.enhancingChrnOfnAmount, e.enhancingIntAmount,
                                  e.enhancingSpeedAmount));
    mbc->Open();
}

// cur_grade should be the present grade of the part that c raises, because both the price and the
// grade shown as the result come from it.
void ProceedEnhanceMsgBoxController::Open(ItemData* id, COMMAND c, GRADE cur_grade) {
    if (gdc == nullptr) gdc = scene()->FindBehaviour<GameDataController>();
    if (id == nullptr || mbc == nullptr || gdc == nullptr) return;
    amount = 1;
    delta = 0;
    itemData = id;
    command = enhWeaponCommand = c;
    // The price is negative when there is no higher grade, which QuoteEnhanceSword reports as
    // AT_MAX, so callers should rule that case out before opening.
    goldAmount = ItemData::GetGoldNeededToEnhance(cur_grade);
    // Shows the step as present grade and next grade, in the form (B→A).
    const std::string bracket =
        "(" + EnhanceWeaponMsgBoxController::GradeLetter(cur_grade) + "→" +
        EnhanceWeaponMsgBoxController::GradeLetter(ItemData::GetNextHighGrade(cur_grade)) + ")";
    const std::string what = gdc->GetEnhanceCommandString(c);
    const std::string gold = std::to_string(goldAmount);
    mbc->setTitleText(FixedText("items.enhanceSword2").ja, FixedText("items.enhanceSword2").en);
    mbc->setMessageText(
        FormatText("items.use1EnhancementStoneAnd", true, gold, id->GetName(), what, bracket),
        FormatText("items.use1EnhancementStoneAnd", false, gold, id->GetName(), what, bracket));
    mbc->Open();
}

// Without a player god the press does nothing and the box stays open.
void ProceedEnhanceMsgBoxController::OnButtonOK() {
    GodData* p = gdc != nullptr ? gdc->playerGodData : nullptr;
    if (p == nullptr) return;
    // An enhancement replaces the god's command; one that is running keeps its paid gold only if
    // nothing starts over it.
    if (p->commandInProgress != COMMAND::NONE) {
        OnButtonCancel();
        return;
    }
    gdc->PlayOKSound();
    // In both branches a callback that is set takes over completely: the early return skips the
    // closing code below, so the callback has to close the dialogs.
    if (itemData == nullptr) {
        if (onEnhanceOK) {
            onEnhanceOK();
            return;
        }
        commands::EnhanceParameters(*p);
    } else {
        if (onEnhanceWeaponOK) {
            // The callback receives the price shown in the box, while EnhanceSword below works the
            // price out again from the sword's present grade.
            onEnhanceWeaponOK(enhWeaponCommand, itemData, goldAmount);
            return;
        }
        commands::EnhanceSword(*p, *itemData, enhWeaponCommand);
    }
    // The sword list and other boxes may still be open behind this one, so all are closed
    // together; this box alone is closed only when no MessageBoxesController is found.
    if (auto* boxes = scene()->FindBehaviour<MessageBoxesController>())
        boxes->CloseAllMessageBoxes();
    else if (mbc != nullptr)
        mbc->Close();
}

void ProceedEnhanceMsgBoxController::OnButtonCancel() {
    if (gdc != nullptr) gdc->PlayCancelSound();
    if (mbc != nullptr) mbc->Close();
}

ProceedEnhanceMsgBoxController* BuildProceedEnhanceMsgBox(engine::Scene& s, engine::Node* parent) {
    MessageBoxLook look;
    look.size = {480, 340};
    // Must be set before MakeMessageBox, since the cancel button object is used below without a
    // null check.
    look.cancelButton = true;
    MessageBoxController* mbc = MakeMessageBox(s, parent, "proceedEnh", look);
    auto* pec = s.AddBehaviour<ProceedEnhanceMsgBoxController>(mbc->node());
    pec->mbc = mbc;
    mbc->okButtonObj->SetName("proceedEnhOK");
    mbc->cancelButtonObj->SetName("proceedEnhCancel");
    dp::Bilingual(s, mbc->okButtonObj->FindChild("Label"), "OK", "OK");
    dp::Bilingual(s, mbc->cancelButtonObj->FindChild("Label"), FixedText("items.cancel").ja,
                  FixedText("items.cancel").en);
    // The handlers go through pec, so they act on whatever the latest Open stored.
    if (auto* ok = mbc->OkButton()) ok->onClick = [pec] { pec->OnButtonOK(); };
    if (auto* cancel = mbc->CancelButton()) cancel->onClick = [pec] { pec->OnButtonCancel(); };
    return pec;
}

}  // namespace talvenor::game
