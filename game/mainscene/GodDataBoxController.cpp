/*
 * Fills and opens the information box of one god, and leads on from there to the sword list, the
 * ranking and the choice of battle. BuildGodDataBox creates the nodes once; Initialize then
 * refills them for whichever god is shown and keeps that god in godData, which the buttons and the
 * battle choice read later. Open and OpenWithoutBattleButton share Initialize and differ only in
 * whether a battle may be offered. FindScene runs at the start of most entry points, so the box
 * also works when it is used before Start.
 */
#include "game/mainscene/GodDataBoxController.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/gods/GodData.h"
#include "game/items/DialogParts.h"
#include "game/items/ItemScrollController.h"
#include "game/mainscene/ChooseBattleTypeMBController.h"
#include "game/mainscene/GodRankMsgBoxController.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemData.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

namespace dp = dialog_parts;
using engine::Node;

namespace {

constexpr size_t kListedSwords = 5;

// A bonus of 3 turns "Speed" into "Speed (+3)"; zero or a negative bonus leaves the label bare.
std::string WithBonus(const std::string& label, int32_t bonus) {
    return bonus > 0 ? label + " (+" + std::to_string(bonus) + ")" : label;
}

}  // namespace

// Looks up only what is still null, so it is cheap to repeat once everything is found and picks up
// controllers added to the scene later. It links the battle choice back to this box only if that
// has no box yet; OpenBattleWithWindow sets the link unconditionally.
void GodDataBoxController::FindScene() {
    if (gdc == nullptr) gdc = scene()->FindBehaviour<GameDataController>();
    if (itemScrollCtr == nullptr) itemScrollCtr = scene()->FindBehaviour<ItemScrollController>();
    if (godRankMsgBoxCtr == nullptr)
        godRankMsgBoxCtr = scene()->FindBehaviour<GodRankMsgBoxController>();
    if (chooseBattleTypeMBCtr == nullptr)
        chooseBattleTypeMBCtr = scene()->FindBehaviour<ChooseBattleTypeMBController>();
    if (chooseBattleTypeMBCtr != nullptr && chooseBattleTypeMBCtr->gdBoxCtr == nullptr)
        chooseBattleTypeMBCtr->gdBoxCtr = this;
}

void GodDataBoxController::Start() {
    FindScene();
}

// Lists up to five names and then, if there are more, a text with the total. Seven swords give
// five names, each followed by a separator, and the count 7, not the 2 left out. Five swords give
// five names with four separators and no count. The listed pointers must not be null.
std::string GodDataBoxController::SwordsText(const std::vector<ItemData*>& swords, bool japanese) {
    if (swords.empty()) return FixedText("mainscene.none").In(japanese);
    std::string text;
    const std::string& separator = FixedText("mainscene.godBox.swordSeparator").In(japanese);
    for (size_t i = 0; i < swords.size() && i < kListedSwords; ++i) {
        text += swords[i]->GetName();
        // Only the very last sword goes without a separator, so a sixth one leaves the fifth
        // name's separator in front of the count.
        if (i + 1 < swords.size()) text += separator;
    }
    if (swords.size() > kListedSwords) {
        const std::string count = std::to_string(swords.size());
        text += FormatText("mainscene.godBox.more", japanese, count);
    }
    return text;
}

// Refills everything that depends on the god except the command text, the battle button and the
// gold note, which the two opening methods set afterwards. It does not open the box. A null god
// leaves the previous content and godData untouched.
void GodDataBoxController::Initialize(GodData* gd) {
    FindScene();
    if (gd == nullptr) return;
    godData = gd;
    // Has to come before the region text below, which prints the regionAmount field directly.
    gd->UpdateRegionAmount();
    if (frameObj != nullptr) frameObj->color = {gd->color.r, gd->color.g, gd->color.b, 1};

    dp::SetText(titlesText, gd->GetTitlesString());
    dp::SetText(headingText, gd->GetNameText());

    dp::SetText(goldText, std::to_string(gd->gold) + " / " + std::to_string(gd->GetMaxGold()));
    dp::SetText(stoneText, std::to_string(gd->enhancementStoneAmount) + " / " +
                               std::to_string(gd->maxEnhancementStoneAmount));
    dp::SetText(economyText, std::to_string(gd->economy) + " / " +
                                 std::to_string(gd->GetMaxRegionParameterAmount()));
    dp::SetText(regionText, std::to_string(gd->regionAmount) + " / 10000");
    dp::SetText(heartText, std::to_string(gd->heart) + " / " + std::to_string(gd->maxHeart));

    const bool japanese = dp::InJapanese(gdc);
    // Labels, bonuses and values run in parallel: index i must mean the same parameter in all
    // three arrays, and it also selects the cell that BuildGodDataBox laid out. A new parameter
    // needs an entry in each, plus the loop bound and the cell count.
    const BilingualText* labels[] = {&FixedText("mainscene.godBox.territorialOffense"),
                                     &FixedText("mainscene.godBox.chronicalOffense"),
                                     &FixedText("mainscene.godBox.intellect"),
                                     &FixedText("mainscene.godBox.speed")};
    const int32_t bonus[] = {gd->bonusTerritorialBattleOffense, gd->bonusChronicalBattleOffense,
                             gd->bonusIntellect, gd->bonusSpeed};
    const int32_t value[] = {gd->GetTerritorialBattleOffense(false),
                             gd->GetChronicalBattleOffense(false), gd->GetIntellect(false),
                             gd->GetSpeed(false)};
    for (int i = 0; i < 4; ++i) {
        dp::SetText(parameterLabelTexts[i], WithBonus(labels[i]->In(japanese), bonus[i]));
        dp::SetText(parameterValueTexts[i], std::to_string(value[i]));
    }

    dp::SetText(historyTitleText, gd->GetHistoryTitleText(true));
    dp::SetText(historyContentText, gd->GetHistoryContentText());

    if (crownObj != nullptr) crownObj->SetActive(gdc != nullptr && gdc->CheckGodCleared(gd->god));

    // Without gdc the list is empty, so the text reads as none and the button for the sword list
    // is disabled, just as for a god who owns no swords.
    const std::vector<ItemData*> swords =
        gdc != nullptr ? gdc->GetOwnedWeaponsList(gd->god) : std::vector<ItemData*>{};
    dp::SetText(swordsText, SwordsText(swords, japanese));
    if (ownedSwordsButton != nullptr) ownedSwordsButton->interactable = !swords.empty();

    if (portraitObj != nullptr)
        if (auto* img = portraitObj->ShapeAs<engine::ImageShape>())
            img->image = dp::GodPicture("face", gd->imageGod);
}

void GodDataBoxController::Open(GodData* gd) {
    FindScene();
    if (gd == nullptr || mbc == nullptr) return;
    if (gdc != nullptr) gdc->PlayOKSound();
    Initialize(gd);
    dp::SetText(commandText, gd->GetCommandInProgressText());
    // The same box serves every god, so both are hidden first; otherwise the button or note of the
    // previous opening would still be there when the checks below fail.
    if (battleButton != nullptr) battleButton->node()->SetActive(false);
    if (needGoldNote != nullptr) needGoldNote->SetActive(false);
    GodData* player = gdc != nullptr ? gdc->playerGodData : nullptr;
    // A battle is considered only if this god can be fought and the player has no command running
    // or is already choosing a battle. CanBattle then selects the button or the note. They share
    // one place in the box, so at most one may be active, and if the outer test fails neither
    // appears.
    if (player != nullptr && player->CanBattleWith(gd->god) &&
        (player->commandInProgress == COMMAND::NONE ||
         player->commandInProgress == COMMAND::BATTLE_CHOOSING)) {
        if (player->CanBattle()) {
            if (battleButton != nullptr) battleButton->node()->SetActive(true);
        } else if (needGoldNote != nullptr) {
            needGoldNote->SetActive(true);
        }
    }
    mbc->Open();
}

// Follows the same path as Open but skips the battle checks, so the button and the note both stay
// hidden whatever the player's state.
void GodDataBoxController::OpenWithoutBattleButton(GodData* gd) {
    FindScene();
    if (gd == nullptr || mbc == nullptr) return;
    if (gdc != nullptr) gdc->PlayOKSound();
    Initialize(gd);
    dp::SetText(commandText, gd->GetCommandInProgressText());
    if (battleButton != nullptr) battleButton->node()->SetActive(false);
    if (needGoldNote != nullptr) needGoldNote->SetActive(false);
    mbc->Open();
}

void GodDataBoxController::Close() {
    if (gdc != nullptr) gdc->PlayCancelSound();
    if (mbc != nullptr) mbc->Close();
}

void GodDataBoxController::OnButtonOwnedSwords() {
    if (godData == nullptr || gdc == nullptr) return;
    // The button was enabled or disabled when the box was filled; the list is asked for again
    // because it may have changed since then.
    if (gdc->GetOwnedWeaponsList(godData->god).empty()) return;
    OpenItemScrollMB();
    gdc->PlayOKSound();
}

void GodDataBoxController::OpenItemScrollMB() {
    FindScene();
    if (itemScrollCtr != nullptr && godData != nullptr) itemScrollCtr->OpenView(godData);
}

// Prepares the text of the battle choice and opens it on top of this god. The sound comes before
// the check for the dialog, so the press is heard even if there is no dialog to open.
void GodDataBoxController::OpenBattleWithWindow() {
    FindScene();
    if (godData == nullptr || gdc == nullptr || gdc->playerGodData == nullptr) return;
    gdc->PlayOKSound();
    if (chooseBattleTypeMBCtr == nullptr || chooseBattleTypeMBCtr->mbCtr == nullptr) return;
    const std::string name = godData->GetNameText();
    // This is the player's own heart, while the name beside it is the opponent's.
    const std::string heart = std::to_string(gdc->playerGodData->heart);
    // Both languages are formatted from the same name and number.
    chooseBattleTypeMBCtr->mbCtr->setMessageText(
        FormatText("mainscene.battleWithToInvadeGold", true, name, heart),
        FormatText("mainscene.battleWithToInvadeGold", false, name, heart));
    // Must be set before Open, which reads the enemy from this box's godData. It replaces any
    // other box the dialog was linked to.
    chooseBattleTypeMBCtr->gdBoxCtr = this;
    chooseBattleTypeMBCtr->Open();
}

// Plays no sound itself; the ranking button's handler does that before calling it.
void GodDataBoxController::OpenRankMsgBox() {
    FindScene();
    if (godRankMsgBoxCtr != nullptr && godData != nullptr) godRankMsgBoxCtr->Open(godData);
}

// Builds the box once, hidden parts included, and reuses the factory's nodes: the title shows the
// god's name, the message shows the titles and the OK button closes the box. Texts that depend on
// a god stay unfilled until Initialize runs.
GodDataBoxController* BuildGodDataBox(engine::Scene& s, Node* parent) {
    MessageBoxLook look;
    look.size = {520, 920};
    MessageBoxController* mbc = MakeMessageBox(s, parent, "godDataBox", look);
    auto* box = s.AddBehaviour<GodDataBoxController>(mbc->node());
    box->mbc = mbc;
    Node* panel = mbc->msgBoxObj;

    // The god's colour rims the whole box.
    box->frameObj = s.CreateNode("GodColourFrame", panel);
    box->frameObj->shape = engine::RectShape{{508, 908}, 8};
    box->frameObj->order = 2;

    box->headingText = mbc->titleText;
    box->headingText->localPosition.y = 410;
    if (auto* t = box->headingText->ShapeAs<engine::TextShape>()) t->fontSize = 34;
    box->titlesText = mbc->messageText;
    box->titlesText->localPosition = {70, 362, 0};
    if (auto* t = box->titlesText->ShapeAs<engine::TextShape>()) {
        t->fontSize = 22;
        t->box = {340, 0};
        t->align = engine::TextAlign::Left;
    }
    box->titlesText->color = dp::kRed;

    // This picture only gives the node an image shape to start with; Initialize swaps in the shown
    // god's face.
    box->portraitObj = dp::Picture(s, panel, "Portrait", {-170, 256}, "face/MACEDONIA", {150, 150});
    box->crownObj = dp::Picture(s, panel, "Crown", {-226, 324}, "icon/crown", {48, 48});
    box->crownObj->order = 5;

    // Gold, stones, economy, region and heart, label then value.
    struct Row {
        const char* name;
        const char* jp;
        const char* en;
        const char* icon;
        // Points at the box's own member, so the loop below stores each new value node straight
        // into the field that Initialize writes to.
        Node** value;
    };
    const Row rows[] = {
        {"Gold", FixedText("mainscene.godBox.gold").ja.c_str(),
         FixedText("mainscene.godBox.gold").en.c_str(), "icon/gold", &box->goldText},
        {"Stones", FixedText("mainscene.godBox.stones").ja.c_str(),
         FixedText("mainscene.godBox.stones").en.c_str(), "icon/enh_stone", &box->stoneText},
        {"Economy", FixedText("mainscene.godBox.economy").ja.c_str(),
         FixedText("mainscene.godBox.economy").en.c_str(), "", &box->economyText},
        {"Region", FixedText("mainscene.godBox.region").ja.c_str(),
         FixedText("mainscene.godBox.region").en.c_str(), "", &box->regionText},
        {"Heart", FixedText("mainscene.godBox.heart").ja.c_str(),
         FixedText("mainscene.godBox.heart").en.c_str(), "", &box->heartText},
    };
    // The bound must match the number of entries in rows. The rows step down by 38 from y = 318,
    // which puts the fifth at 166.
    for (int i = 0; i < 5; ++i) {
        const float y = 318.0f - 38.0f * static_cast<float>(i);
        if (rows[i].icon[0] != '\0')
            dp::Picture(s, panel, std::string(rows[i].name) + "Icon", {-78, y}, rows[i].icon,
                        {30, 30});
        dp::Bilingual(s,
                      dp::Text(s, panel, std::string(rows[i].name) + "Label", {0, y}, 22, {110, 0},
                               engine::TextAlign::Left),
                      rows[i].jp, rows[i].en);
        *rows[i].value = dp::Text(s, panel, std::string(rows[i].name) + "Value", {150, y}, 24,
                                  {170, 0}, engine::TextAlign::Right, true);
    }

    for (int i = 0; i < 4; ++i) {
        // Two columns by two rows: the parity of i picks the column and the integer division i / 2
        // picks the row. Cell 3 lands at x = 126 and y = 108 - 74 = 34. The order must match the
        // arrays in Initialize.
        const float x = i % 2 == 0 ? -126.0f : 126.0f;
        const float y = 108.0f - 74.0f * static_cast<float>(i / 2);
        dp::Panel(s, panel, "ParameterCell" + std::to_string(i), {x, y}, {244, 66}, dp::kCell);
        box->parameterLabelTexts[i] =
            dp::Text(s, panel, "ParameterLabel" + std::to_string(i), {x, y + 15}, 19, {236, 0});
        box->parameterLabelTexts[i]->color = dp::kSoftInk;
        box->parameterValueTexts[i] =
            dp::Text(s, panel, "ParameterValue" + std::to_string(i), {x, y - 14}, 28, {236, 0},
                     engine::TextAlign::Center, true);
    }

    box->historyTitleText =
        dp::Text(s, panel, "HistoryTitle", {0, -8}, 22, {480, 0}, engine::TextAlign::Center, true);
    box->historyContentText =
        dp::Text(s, panel, "HistoryContent", {0, -120}, 18, {480, 190}, engine::TextAlign::Left);
    if (auto* t = box->historyContentText->ShapeAs<engine::TextShape>())
        t->valign = engine::TextVAlign::Top;
    box->historyContentText->localPosition.y = -120;

    dp::Bilingual(s,
                  dp::Text(s, panel, "CommandLabel", {-170, -236}, 20, {150, 0},
                           engine::TextAlign::Left, true),
                  FixedText("mainscene.command").ja, FixedText("mainscene.command").en);
    box->commandText =
        dp::Text(s, panel, "Command", {60, -236}, 22, {300, 0}, engine::TextAlign::Left);
    // Two lines of sword names must clear the buttons below.
    dp::Picture(s, panel, "SwordIcon", {-226, -270}, "icon/sword", {32, 32});
    box->swordsText =
        dp::Text(s, panel, "Swords", {20, -283}, 18, {440, 60}, engine::TextAlign::Left);

    box->ownedSwordsButton =
        dp::TextButton(s, panel, "godBoxSwords", {-126, -346}, {236, 72}, "Swords");
    dp::BilingualButton(s, box->ownedSwordsButton, FixedText("mainscene.swords").ja,
                        FixedText("mainscene.swords").en);
    box->ownedSwordsButton->onClick = [box] { box->OnButtonOwnedSwords(); };
    engine::Button* rank =
        dp::TextButton(s, panel, "godBoxRank", {126, -346}, {236, 72}, "Ranking", dp::kGreen);
    dp::BilingualButton(s, rank, FixedText("mainscene.ranking").ja,
                        FixedText("mainscene.ranking").en);
    // The sound is played here because OpenRankMsgBox is silent.
    rank->onClick = [box] {
        if (box->gdc != nullptr) box->gdc->PlayOKSound();
        box->OpenRankMsgBox();
    };

    // Moved to the left half of the bottom row, which leaves the right half to the battle button
    // or the gold note.
    mbc->okButtonObj->SetName("godBoxOK");
    mbc->okButtonObj->localPosition = {-126, -420, 0};
    mbc->okButtonObj->shape = engine::RectShape{{236, 72}};
    dp::Bilingual(s, mbc->okButtonObj->FindChild("Label"), FixedText("mainscene.close").ja,
                  FixedText("mainscene.close").en);
    if (auto* ok = mbc->OkButton()) ok->onClick = [box] { box->Close(); };

    box->battleButton = dp::TextButton(s, panel, "godBoxBattle", {126, -420}, {236, 72}, "Battle");
    dp::BilingualButton(s, box->battleButton, FixedText("mainscene.battle").ja,
                        FixedText("mainscene.battle").en);
    box->battleButton->onClick = [box] { box->OpenBattleWithWindow(); };
    // Starts inactive, like the note below that occupies the same place; only Open turns one of
    // them on.
    box->battleButton->node()->SetActive(false);
    box->needGoldNote = dp::Text(s, panel, "godBoxNeedGold", {126, -420}, 18, {236, 72});
    box->needGoldNote->color = dp::kRed;
    dp::Bilingual(s, box->needGoldNote, FixedText("mainscene.battleNeedsGoldEqualTo").ja,
                  FixedText("mainscene.battleNeedsGoldEqualTo").en);
    box->needGoldNote->SetActive(false);
    return box;
}

}  // namespace talvenor::game
