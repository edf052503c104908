/*
 * Shows one sword's grades and special attack and offers to raise its offense, defense or trick.
 * Open takes the sword, fills the texts and lets SetUpButton price the three upgrades; a press
 * passes the sword, the command and the current grade to ProceedEnhanceMsgBoxController, which
 * takes over from there. The sword is kept in itemData between these steps, so a press does
 * nothing until Open has been given one. Grades and button states are worked out in Open alone, so
 * later changes show at the next Open.
 */
#include "game/items/EnhanceWeaponMsgBoxController.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/gods/GodData.h"
#include "game/items/DialogParts.h"
#include "game/items/ProceedEnhanceMsgBoxController.h"
#include "game/items/SwordCommands.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemData.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

namespace dp = dialog_parts;
using engine::Node;

// Static because the rows of the sword list use it too, without a dialog at hand. A value outside
// S to D gives "-", so there is still something to show.
std::string EnhanceWeaponMsgBoxController::GradeLetter(GRADE g) {
    switch (g) {
        case GRADE::S:
            return "S";
        case GRADE::A:
            return "A";
        case GRADE::B:
            return "B";
        case GRADE::C:
            return "C";
        case GRADE::D:
            return "D";
        default:
            return "-";
    }
}

void EnhanceWeaponMsgBoxController::Start() {
    if (gdc == nullptr) gdc = scene()->FindBehaviour<GameDataController>();
    if (proceedEnhMsgBoxCtr == nullptr)
        proceedEnhMsgBoxCtr = scene()->FindBehaviour<ProceedEnhanceMsgBoxController>();
}

// Sets the text and state of one upgrade button. The caller has to pass the grade that belongs to
// the command, for example the sword's defense with ENH_WPN_DEF; the pair is not checked here.
void EnhanceWeaponMsgBoxController::SetUpButton(engine::Button* button, Node* text, GRADE grade,
                                                COMMAND c) {
    if (button == nullptr) return;
    const bool japanese = dp::InJapanese(gdc);
    const GodData* p = gdc != nullptr ? gdc->playerGodData : nullptr;
    const int32_t cost = ItemData::GetGoldNeededToEnhance(grade);
    // A cost of -1 means that the grade cannot go higher. The button is switched off and its text
    // says so, and the early return keeps -1 from being printed as a price.
    if (cost == -1) {
        button->interactable = false;
        // A command other than ENH_WPN_OFN or ENH_WPN_DEF counts as trick, both here and in the
        // choice of the key below.
        const BilingualText& atMaximum =
            c == COMMAND::ENH_WPN_OFN   ? FixedText("items.sword.maxOffense")
            : c == COMMAND::ENH_WPN_DEF ? FixedText("items.sword.maxDefense")
                                        : FixedText("items.sword.maxTrick");
        dp::SetText(text, atMaximum.In(japanese));
        return;
    }
    // The quote decides whether the upgrade can be bought; the cost above is just for the label.
    // An upgrade that is refused therefore still shows its price on a disabled button.
    button->interactable =
        p != nullptr && itemData != nullptr && commands::QuoteEnhanceSword(*p, *itemData, c).ok();
    // For a grade of B whose next grade is A this gives " (B→A)", with a leading space to part it
    // from the words before it.
    const std::string bracket =
        " (" + GradeLetter(grade) + "→" + GradeLetter(ItemData::GetNextHighGrade(grade)) + ")";
    const std::string_view key = c == COMMAND::ENH_WPN_OFN   ? "items.sword.enhanceOffense"
                                 : c == COMMAND::ENH_WPN_DEF ? "items.sword.enhanceDefense"
                                                             : "items.sword.enhanceTrick";
    dp::SetText(text, FormatText(key, japanese, bracket, cost));
}

void EnhanceWeaponMsgBoxController::Open(ItemData* id) {
    if (id == nullptr) return;
    if (gdc != nullptr) gdc->PlayOKSound();
    // Has to be stored before the SetUpButton calls, which read the member for their quotes.
    itemData = id;
    // The message is formatted in both languages, true for Japanese and false for English, whereas
    // the button texts are made in the current language.
    if (mbc != nullptr)
        mbc->setMessageText(FormatText("items.enhance2", true, id->GetName()),
                            FormatText("items.enhance2", false, id->GetName()));
    dp::SetText(offeseAmountText, GradeLetter(id->offense));
    dp::SetText(defenseAmountText, GradeLetter(id->defense));
    dp::SetText(trickAmountText, GradeLetter(id->trick));
    dp::SetText(specialContentText, id->GetSpecialAttackStringLong());
    SetUpButton(bhEnhanceOFN, buttonEnhOfnText, id->offense, COMMAND::ENH_WPN_OFN);
    SetUpButton(bhEnhanceDEF, buttonEnhDefText, id->defense, COMMAND::ENH_WPN_DEF);
    SetUpButton(bhEnhanceTRK, buttonEnhTrkText, id->trick, COMMAND::ENH_WPN_TRK);
    if (mbc != nullptr) mbc->Open();
}

void EnhanceWeaponMsgBoxController::Close() {
    if (gdc != nullptr) gdc->PlayCancelSound();
    if (mbc != nullptr) mbc->Close();
}

void EnhanceWeaponMsgBoxController::OnButtonEnhanceOFN() {
    if (itemData == nullptr || proceedEnhMsgBoxCtr == nullptr) return;
    if (gdc != nullptr) gdc->PlayOKSound();
    // The grade is read from the sword at the moment of the press, not remembered from Open.
    proceedEnhMsgBoxCtr->Open(itemData, COMMAND::ENH_WPN_OFN, itemData->offense);
}

void EnhanceWeaponMsgBoxController::OnButtonEnhanceDEF() {
    if (itemData == nullptr || proceedEnhMsgBoxCtr == nullptr) return;
    if (gdc != nullptr) gdc->PlayOKSound();
    proceedEnhMsgBoxCtr->Open(itemData, COMMAND::ENH_WPN_DEF, itemData->defense);
}

void EnhanceWeaponMsgBoxController::OnButtonEnhanceTRK() {
    if (itemData == nullptr || proceedEnhMsgBoxCtr == nullptr) return;
    if (gdc != nullptr) gdc->PlayOKSound();
    proceedEnhMsgBoxCtr->Open(itemData, COMMAND::ENH_WPN_TRK, itemData->trick);
}

// Builds the box and returns its controller, with no sword set; the grade and button texts stay
// empty until Open fills them.
EnhanceWeaponMsgBoxController* BuildEnhanceWeaponMsgBox(engine::Scene& s, Node* parent) {
    MessageBoxLook look;
    look.size = {500, 760};
    MessageBoxController* mbc = MakeMessageBox(s, parent, "enhWpn", look);
    auto* ewc = s.AddBehaviour<EnhanceWeaponMsgBoxController>(mbc->node());
    ewc->mbc = mbc;
    Node* panel = mbc->msgBoxObj;
    dp::Bilingual(s, mbc->titleText, FixedText("items.enhanceSword").ja,
                  FixedText("items.enhanceSword").en);
    mbc->titleText->localPosition.y = 340;
    mbc->messageText->localPosition.y = 284;
    dp::Picture(s, panel, "SwordIcon", {-200, 340}, "icon/sword", {48, 48});

    // The three grades and the special attack of the sword.
    const BilingualText* heads[] = {
        &FixedText("items.sword.headOffense"), &FixedText("items.sword.headDefense"),
        &FixedText("items.sword.headTrick"), &FixedText("items.sword.headSpecial")};
    // The cells are 110 apart and 104 wide, which leaves 6 between them. Entry i of headX, heads
    // and values belongs to the same cell.
    const float headX[] = {-165, -55, 55, 165};
    Node* values[4] = {};
    for (int i = 0; i < 4; ++i) {
        dp::Panel(s, panel, std::string("GradeCell") + std::to_string(i), {headX[i], 196},
                  {104, 112}, dp::kCell);
        dp::Bilingual(s,
                      dp::Text(s, panel, std::string("GradeHead") + std::to_string(i),
                               {headX[i], 228}, 20, {104, 0}),
                      heads[i]->ja, heads[i]->en);
        // The first three cells hold a single grade letter in size 44; the fourth holds the
        // special attack's longer text and needs size 19.
        values[i] =
            dp::Text(s, panel, std::string("GradeValue") + std::to_string(i), {headX[i], 180},
                     i < 3 ? 44 : 19, {104, 0}, engine::TextAlign::Center, true);
    }
    ewc->offeseAmountText = values[0];
    ewc->defenseAmountText = values[1];
    ewc->trickAmountText = values[2];
    ewc->specialContentText = values[3];

    const char* names[] = {"enhWpnOFN", "enhWpnDEF", "enhWpnTRK"};
    engine::Button* buttons[3] = {};
    for (int i = 0; i < 3; ++i) {
        // Gives y positions of 70, -54 and -178. With a height of 108 the buttons are 16 apart.
        buttons[i] = dp::TextButton(s, panel, names[i], {0, 70.0f - 124.0f * static_cast<float>(i)},
                                    {440, 108}, "", dp::kRed, 22);
    }
    // The order of names fixes the meaning of the index: 0 is offense, 1 defense, 2 trick. The
    // fields, labels and handlers below have to follow it.
    ewc->bhEnhanceOFN = buttons[0];
    ewc->bhEnhanceDEF = buttons[1];
    ewc->bhEnhanceTRK = buttons[2];
    ewc->buttonEnhOfnText = buttons[0]->node()->FindChild("Label");
    ewc->buttonEnhDefText = buttons[1]->node()->FindChild("Label");
    ewc->buttonEnhTrkText = buttons[2]->node()->FindChild("Label");
    buttons[0]->onClick = [ewc] { ewc->OnButtonEnhanceOFN(); };
    buttons[1]->onClick = [ewc] { ewc->OnButtonEnhanceDEF(); };
    buttons[2]->onClick = [ewc] { ewc->OnButtonEnhanceTRK(); };

    mbc->okButtonObj->SetName("enhWpnCancel");
    dp::Bilingual(s, mbc->okButtonObj->FindChild("Label"), FixedText("items.enhanceMenu.close").ja,
                  FixedText("items.enhanceMenu.close").en);
    if (auto* close = mbc->OkButton()) close->onClick = [ewc] { ewc->Close(); };
    return ewc;
}

}  // namespace talvenor::game
