/*
 * Runs the dialog in which the player spreads points over four parameters and sees what they would
 * cost. The rows hold the chosen points in valueDelta; ChosenPoints collects them,
 * commands::QuoteEnhanceParameters prices them, and Refresh writes the result to the texts, on
 * opening and again on updates while the box is open. Proceeding makes a plan for the player's god
 * and then opens the confirmation dialog. FindScene has to run before the rows are used, since it
 * gives them their link back to this controller. The sword scroll is opened from here too, on
 * behalf of the enhance menu.
 */
#include "game/items/EnhanceMsgBoxController.h"

#include <string>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/gods/GodData.h"
#include "game/items/DialogParts.h"
#include "game/items/EnhanceAmountFrameController.h"
#include "game/items/ItemScrollController.h"
#include "game/items/ProceedEnhanceMsgBoxController.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

namespace dp = dialog_parts;
using engine::Node;

// Called from Start and again when a dialog is opened or confirmed, so a controller that did not
// exist at the first lookup is still picked up. Pointers already set are kept.
void EnhanceMsgBoxController::FindScene() {
    if (gdc == nullptr) gdc = scene()->FindBehaviour<GameDataController>();
    if (itemScrollCtr == nullptr) itemScrollCtr = scene()->FindBehaviour<ItemScrollController>();
    if (proceedEnhMBC == nullptr)
        proceedEnhMBC = scene()->FindBehaviour<ProceedEnhanceMsgBoxController>();
    for (EnhanceAmountFrameController* f : {eafCtrTerrOfn, eafCtrChrnOfn, eafCtrInt, eafCtrSpeed})
        if (f != nullptr) {
            // The back link is written on each call, while a row that already has a gdc keeps its
            // own.
            f->enhMBC = this;
            if (f->gdc == nullptr) f->gdc = gdc;
        }
}

void EnhanceMsgBoxController::Start() {
    FindScene();
}

// The position in the array is what ties points to a parameter: 0 is territorial offense, 1
// chronical offense, 2 intellect, 3 speed. Two points on the intellect row alone give {0, 0, 2,
// 0}. Reordering the rows here would price and raise the wrong parameter. A missing row counts as
// 0 points.
commands::ParameterPoints EnhanceMsgBoxController::ChosenPoints() const {
    const EnhanceAmountFrameController* rows[] = {eafCtrTerrOfn, eafCtrChrnOfn, eafCtrInt,
                                                  eafCtrSpeed};
    commands::ParameterPoints points{};
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = rows[i] != nullptr ? rows[i]->valueDelta : 0;
    return points;
}

// Prices the whole choice in one quote rather than adding up the rows, and uses none of the cached
// totals, so the answer is right immediately after a row has changed. Without a player it is 0.
int32_t EnhanceMsgBoxController::SumGoldToConsume() const {
    const GodData* p = gdc != nullptr ? gdc->playerGodData : nullptr;
    return p != nullptr ? commands::QuoteEnhanceParameters(*p, ChosenPoints()).gold : 0;
}

int32_t EnhanceMsgBoxController::SumEnhStoneToConsume() const {
    const GodData* p = gdc != nullptr ? gdc->playerGodData : nullptr;
    return p != nullptr ? commands::QuoteEnhanceParameters(*p, ChosenPoints()).stones : 0;
}

// Counts points, not cost: deltas of 3, 0, 2 and 0 give 5. Refresh and the proceed handler use it
// to tell whether something has been chosen.
int32_t EnhanceMsgBoxController::SumDelta() const {
    int32_t sum = 0;
    for (const EnhanceAmountFrameController* f :
         {eafCtrTerrOfn, eafCtrChrnOfn, eafCtrInt, eafCtrSpeed})
        if (f != nullptr) sum += f->valueDelta;
    return sum;
}

// The order matters: the links are set first because the rows use them, then the rows are
// initialized, then Refresh reads their deltas. The box is shown last, so it appears with current
// numbers.
void EnhanceMsgBoxController::Open() {
    FindScene();
    for (EnhanceAmountFrameController* f : {eafCtrTerrOfn, eafCtrChrnOfn, eafCtrInt, eafCtrSpeed})
        if (f != nullptr) f->Initialize();
    Refresh();
    if (mbc != nullptr) mbc->Open();
}

void EnhanceMsgBoxController::Close() {
    if (gdc != nullptr) gdc->PlayCancelSound();
    if (mbc != nullptr) mbc->Close();
}

void EnhanceMsgBoxController::OpenItemEnhanceScroll() {
    FindScene();
    engine::Log::Info("Opening item scroll msg box");
    if (itemScrollCtr != nullptr) itemScrollCtr->OpenEnhance();
}

void EnhanceMsgBoxController::Refresh() {
    const GodData* p = gdc != nullptr ? gdc->playerGodData : nullptr;
    // Without a player the fields and texts stay as they were.
    if (p == nullptr) return;
    gold_now = p->gold;
    stone_now = p->enhancementStoneAmount;
    // One quote for gold and one for stones is copied into three fields each, so the fields of a
    // group agree after a refresh. Code that changes one of them has to change the other two.
    totalGoldToConsume = gold2consume = SumGoldToConsume();
    totalEnhStoneToConsume = enh_stone2consume = SumEnhStoneToConsume();
    goldAmountToConsume = totalGoldToConsume;
    enhStoneAmountToConsume = totalEnhStoneToConsume;
    dp::SetText(textGoldAmountNow, std::to_string(gold_now));
    dp::SetText(textEnhStoneAmountNow, std::to_string(stone_now));
    dp::SetText(textGoldAmountToConsume, std::to_string(gold2consume));
    dp::SetText(textEnhStoneAmountToConsume, std::to_string(enh_stone2consume));
    // With 500 gold and a quote of 120 the gold line reads 500, 120 and 380.
    dp::SetText(textGoldAmountAfter, std::to_string(gold_now - gold2consume));
    dp::SetText(textEnhStoneAmountAfter, std::to_string(stone_now - enh_stone2consume));
    // Depends on the chosen points alone, so the button is off when the dialog opens with four
    // rows at 0.
    if (bhEnhance != nullptr) bhEnhance->interactable = SumDelta() > 0;
    // A parameter below its top without a "+" says why: stones first, as they run out first.
    bool noStones = false, noGold = false;
    for (const EnhanceAmountFrameController* f :
         {eafCtrTerrOfn, eafCtrChrnOfn, eafCtrInt, eafCtrSpeed}) {
        if (f == nullptr) continue;
        // One row is enough to set a flag. If intellect lacks stones and speed lacks gold, both
        // flags are set and the text below names the stones.
        const commands::Refusal why = f->WhyNoMore();
        noStones = noStones || why == commands::Refusal::NOT_ENOUGH_STONES;
        noGold = noGold || why == commands::Refusal::NOT_ENOUGH_GOLD;
    }
    const bool ja = gdc != nullptr && gdc->inJapanese;
    dp::SetText(textWhy, noStones ? (FixedText("items.notEnoughEnhancementStonesTo").In(ja))
                         : noGold ? (FixedText("items.notEnoughGoldToRaise").In(ja))
                                  : "");
}

void EnhanceMsgBoxController::Update(float) {
    // Polls instead of waiting for the rows to report, so a press on an arrow or a change in the
    // player's gold shows at the next update. A closed box costs just this test.
    if (mbc != nullptr && mbc->isOpen) Refresh();
}

void EnhanceMsgBoxController::OnButtonProceedEnhanceParameters() {
    FindScene();
    GodData* p = gdc != nullptr ? gdc->playerGodData : nullptr;
    // Stops a press with nothing chosen, so that no empty plan is made.
    if (p == nullptr || SumDelta() <= 0) return;
    Refresh();
    // The plan has to be made before the confirmation opens, because Open is passed neither points
    // nor prices.
    commands::PlanParameterEnhancement(*p, ChosenPoints());
    if (proceedEnhMBC != nullptr) proceedEnhMBC->Open();
}

namespace {

// Builds one row and wires its two arrows to it. The parameter's name goes into the names of the
// frame and the arrows, which keeps the four rows apart. The title gets no text here, and enhMBC
// and gdc are filled in later by FindScene.
EnhanceAmountFrameController* MakeFrame(engine::Scene& s, Node* panel, PARAMETER parameter,
                                        float y) {
    const std::string key = ToName(parameter);
    Node* frame = dp::Panel(s, panel, "enhFrame_" + key, {0, y}, {488, 120}, dp::kCell);
    auto* f = s.AddBehaviour<EnhanceAmountFrameController>(frame);
    f->parameter = parameter;
    f->textTitle =
        dp::Text(s, frame, "Title", {0, 36}, 26, {560, 0}, engine::TextAlign::Center, true);
    f->textValueNow = dp::Text(s, frame, "Now", {-190, -18}, 34, {90, 0});
    f->textValueDelta = dp::Text(s, frame, "Delta", {-100, -18}, 30, {90, 0});
    f->textValueDelta->color = dp::kGreen;
    Node* arrow = dp::Text(s, frame, "Arrow", {-45, -18}, 28, {30, 0});
    dp::SetText(arrow, ">");
    f->textValueResult =
        dp::Text(s, frame, "Result", {10, -18}, 34, {90, 0}, engine::TextAlign::Center, true);
    f->textMax = dp::Text(s, frame, "Max", {70, -18}, 22, {60, 0}, engine::TextAlign::Center, true);
    f->textMax->color = dp::kRed;
    dp::Bilingual(s, f->textMax, FixedText("items.max").ja, FixedText("items.max").en);
    engine::Button* down =
        dp::TextButton(s, frame, "enhDown_" + key, {128, -18}, {76, 76}, "-", dp::kGrey, 40);
    engine::Button* up =
        dp::TextButton(s, frame, "enhUp_" + key, {208, -18}, {76, 76}, "+", dp::kRed, 40);
    down->onClick = [f] { f->OnButtonValueDown(); };
    up->onClick = [f] { f->OnButtonValueUp(); };
    f->arrowDownObj = down->node();
    f->arrowUpObj = up->node();
    return f;
}

}  // namespace

// Returns the controller with its box, rows, texts and handlers in place. The links to other
// controllers are left to FindScene, so the build order of the dialogs does not matter here.
EnhanceMsgBoxController* BuildEnhanceMsgBox(engine::Scene& s, Node* parent) {
    MessageBoxLook look;
    look.size = {520, 880};
    // Needed because cancelButtonObj is renamed and labelled further down.
    look.cancelButton = true;
    MessageBoxController* mbc = MakeMessageBox(s, parent, "enhParam", look);
    auto* emc = s.AddBehaviour<EnhanceMsgBoxController>(mbc->node());
    emc->mbc = mbc;
    Node* panel = mbc->msgBoxObj;
    dp::Bilingual(s, mbc->titleText, FixedText("items.enhanceParameters").ja,
                  FixedText("items.enhanceParameters").en);
    mbc->titleText->localPosition.y = 400;
    mbc->messageText->SetActive(false);

    // The rows are 128 apart and 120 high, which leaves a gap of 8 between them. A fifth row would
    // run into the heads at -160.
    emc->eafCtrTerrOfn = MakeFrame(s, panel, PARAMETER::TERR_OFN, 318);
    emc->eafCtrChrnOfn = MakeFrame(s, panel, PARAMETER::CHRN_OFN, 190);
    emc->eafCtrInt = MakeFrame(s, panel, PARAMETER::INTELLECT, 62);
    emc->eafCtrSpeed = MakeFrame(s, panel, PARAMETER::SPEED, -66);

    // Gold and stones: now, to consume, after.
    const float colX[] = {-40, 80, 190};
    // Same order as colX: heads[i] stands over column i, so the two arrays have to be changed
    // together.
    const BilingualText* heads[] = {&FixedText("items.enhanceHead.now"),
                                    &FixedText("items.enhanceHead.use"),
                                    &FixedText("items.enhanceHead.after")};
    for (int i = 0; i < 3; ++i)
        dp::Bilingual(s,
                      dp::Text(s, panel, std::string("enhHead") + std::to_string(i),
                               {colX[i], -160}, 22, {110, 0}, engine::TextAlign::Center, true),
                      heads[i]->ja, heads[i]->en);
    Node* goldIcon = dp::Picture(s, panel, "GoldIcon", {-214, -208}, "icon/gold", {40, 40});
    (void)goldIcon;
    dp::Bilingual(s, dp::Text(s, panel, "GoldLabel", {-150, -208}, 24, {90, 0}),
                  FixedText("items.gold").ja, FixedText("items.gold").en);
    Node* stoneIcon = dp::Picture(s, panel, "StoneIcon", {-214, -256}, "icon/enh_stone", {40, 40});
    (void)stoneIcon;
    dp::Bilingual(s, dp::Text(s, panel, "StoneLabel", {-150, -256}, 24, {90, 0}),
                  FixedText("items.stones").ja, FixedText("items.stones").en);
    // The numbers take their x from colX as the heads do, so a column moves as a whole when its
    // entry changes.
    emc->textGoldAmountNow = dp::Text(s, panel, "GoldNow", {colX[0], -208}, 28, {110, 0});
    emc->textGoldAmountToConsume = dp::Text(s, panel, "GoldUse", {colX[1], -208}, 28, {110, 0});
    emc->textGoldAmountToConsume->color = dp::kRed;
    emc->textGoldAmountAfter = dp::Text(s, panel, "GoldAfter", {colX[2], -208}, 28, {110, 0},
                                        engine::TextAlign::Center, true);
    emc->textEnhStoneAmountNow = dp::Text(s, panel, "StoneNow", {colX[0], -256}, 28, {110, 0});
    emc->textEnhStoneAmountToConsume =
        dp::Text(s, panel, "StoneUse", {colX[1], -256}, 28, {110, 0});
    emc->textEnhStoneAmountToConsume->color = dp::kRed;
    emc->textEnhStoneAmountAfter = dp::Text(s, panel, "StoneAfter", {colX[2], -256}, 28, {110, 0},
                                            engine::TextAlign::Center, true);

    emc->textWhy = dp::Text(s, panel, "enhParamWhy", {0, -306}, 20, {480, 0});
    emc->textWhy->color = dp::kRed;

    mbc->okButtonObj->SetName("enhParamProceed");
    mbc->cancelButtonObj->SetName("enhParamCancel");
    dp::Bilingual(s, mbc->okButtonObj->FindChild("Label"), FixedText("items.enhance").ja,
                  FixedText("items.enhance").en);
    dp::Bilingual(s, mbc->cancelButtonObj->FindChild("Label"), FixedText("items.cancel").ja,
                  FixedText("items.cancel").en);
    emc->bhEnhance = mbc->OkButton();
    // The sound comes first, then the handler checks the choice and moves on to the confirmation.
    emc->bhEnhance->onClick = [emc] {
        if (emc->gdc != nullptr) emc->gdc->PlayOKSound();
        emc->OnButtonProceedEnhanceParameters();
    };
    if (auto* cancel = mbc->CancelButton()) cancel->onClick = [emc] { emc->Close(); };
    return emc;
}

}  // namespace talvenor::game
