/*
 * Shows four measures of one god with its place in each ranking. BuildGodRankBox makes the dialog
 * from a plain message box, reusing its title as the heading and hiding its message. Open
 * refreshes the amounts of the gods through gdc, writes values and ranks into the four rows and
 * then opens the box; Close shuts it with the cancel sound.
 */
#include "game/mainscene/GodRankMsgBoxController.h"

#include <string>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/gods/GodData.h"
#include "game/items/DialogParts.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

namespace dp = dialog_parts;
using engine::Node;

void GodRankMsgBoxController::Start() {
    if (gdc == nullptr) gdc = scene()->FindBehaviour<GameDataController>();
}

void GodRankMsgBoxController::Open(GodData* gd) {
    // The look-up is repeated here in case Open comes before Start. If it finds nothing, the next
    // line returns and the box stays closed.
    if (gdc == nullptr) Start();
    if (gd == nullptr || gdc == nullptr || mbc == nullptr) return;
    godData = gd;
    // The region and sword amounts are read below, and a rank depends on the other gods too, so
    // both updates must come first.
    gdc->UpdateAllGodRegionAmountOriginAndBonusParameters();
    gdc->UpdateAllGodSwordAmount();
    dp::SetText(headingText, gd->GetNameText());
    if (portraitObj != nullptr) {
        if (auto* img = portraitObj->ShapeAs<engine::ImageShape>())
            img->image = dp::GodPicture("full", gd->imageGod);
        portraitObj->localScale = {1.3f, 1.3f};
    }
    const bool jp = dp::InJapanese(gdc);
    // values, ranks and lines run in step: index 0 is region, 1 total parameter, 2 economy, 3
    // swords. A further measure needs an entry in each, larger text arrays in the class and a new
    // bound in both loops.
    const int32_t values[] = {gd->regionAmount, gd->GetTotalParameter(), gd->economy,
                              gd->swordAmount};
    const int32_t ranks[] = {gd->GetRegionRank(), gd->GetTotalParameterRank(), gd->GetEconomyRank(),
                             gd->GetSwordAmountRank()};
    const char* lines[] = {"mainscene.rank.region", "mainscene.rank.total",
                           "mainscene.rank.economy", "mainscene.rank.swords"};
    for (int i = 0; i < 4; ++i) {
        const std::string v = std::to_string(values[i]);
        dp::SetText(lineTexts[i], FormatText(lines[i], jp, v));
        // A god that has vanished is in no ranking.
        const std::string r = std::to_string(ranks[i]);
        // A god with regionAmount 0 and rank 3 shows "-", and so does a living god whose rank is 0
        // or less. The value line is filled in either way.
        const bool ranked = gd->regionAmount > 0 && ranks[i] > 0;
        dp::SetText(rankTexts[i], !ranked ? "-" : FormatText("mainscene.rank.place", jp, r));
    }
    mbc->Open();
    gdc->PlayOKSound();
}

void GodRankMsgBoxController::Close() {
    if (mbc != nullptr) mbc->Close();
    if (gdc != nullptr) gdc->PlayCancelSound();
}

GodRankMsgBoxController* BuildGodRankBox(engine::Scene& s, Node* parent) {
    MessageBoxLook look;
    look.size = {500, 760};
    MessageBoxController* mbc = MakeMessageBox(s, parent, "godRank", look);
    auto* box = s.AddBehaviour<GodRankMsgBoxController>(mbc->node());
    box->mbc = mbc;
    Node* panel = mbc->msgBoxObj;
    box->headingText = mbc->titleText;
    box->headingText->localPosition.y = 340;
    if (auto* t = box->headingText->ShapeAs<engine::TextShape>()) t->fontSize = 34;
    mbc->messageText->SetActive(false);
    box->portraitObj = dp::Picture(s, panel, "Portrait", {0, 170}, "full/MACEDONIA", {160, 200});
    for (int i = 0; i < 4; ++i) {
        // Cells 58 high sit 66 apart, leaving gaps of 8: y is -40, -106, -172 and -238.
        const float y = -40.0f - 66.0f * static_cast<float>(i);
        dp::Panel(s, panel, "RankCell" + std::to_string(i), {0, y}, {460, 58}, dp::kCell);
        box->lineTexts[i] = dp::Text(s, panel, "RankLine" + std::to_string(i), {-60, y}, 24,
                                     {320, 0}, engine::TextAlign::Left);
        box->rankTexts[i] = dp::Text(s, panel, "RankValue" + std::to_string(i), {170, y}, 30,
                                     {110, 0}, engine::TextAlign::Right, true);
        box->rankTexts[i]->color = dp::kRed;
    }
    mbc->okButtonObj->SetName("godRankOK");
    dp::Bilingual(s, mbc->okButtonObj->FindChild("Label"), FixedText("mainscene.close").ja,
                  FixedText("mainscene.close").en);
    // The click goes through this class's Close, so that the cancel sound plays as the box shuts.
    if (auto* ok = mbc->OkButton()) ok->onClick = [box] { box->Close(); };
    return box;
}

}  // namespace talvenor::game
