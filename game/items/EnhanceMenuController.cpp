/*
 * Runs the small menu that leads to the two kinds of enhancement. Open works out from the player's
 * GodData which of the two buttons can be pressed and then shows the box; a press tests the same
 * condition again and passes control to EnhanceMsgBoxController, which opens either its own
 * parameter dialog or the sword scroll. BuildEnhanceMenu makes the box, puts the controller on its
 * node and wires the buttons, while Start looks up the other controllers later, so they need not
 * exist when the menu is built.
 */
#include "game/items/EnhanceMenuController.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/gods/GodData.h"
#include "game/items/DialogParts.h"
#include "game/items/EnhanceMsgBoxController.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

namespace dp = dialog_parts;
using engine::Node;

// Fills just the pointers that are still null, so a second call keeps what the first one found.
// Open relies on this when gdc is still missing.
void EnhanceMenuController::Start() {
    if (gdc == nullptr) gdc = scene()->FindBehaviour<GameDataController>();
    if (enhMsgBoxCtr == nullptr) enhMsgBoxCtr = scene()->FindBehaviour<EnhanceMsgBoxController>();
}

// Tests for a stone alone; the price for a given sword is worked out later, in the sword dialog.
bool EnhanceMenuController::CanEnhanceSword() const {
    const GodData* p = gdc != nullptr ? gdc->playerGodData : nullptr;
    return p != nullptr && p->enhancementStoneAmount >= 1;
}

bool EnhanceMenuController::CanEnhanceParameters() const {
    const GodData* p = gdc != nullptr ? gdc->playerGodData : nullptr;
    if (p == nullptr) return false;
    // One stone is enough, whatever the values are. Without stones, values of 100, 100, 99 and 100
    // still give true because of the intellect, while 100 in all four gives false.
    if (p->enhancementStoneAmount >= 1) return true;
    return p->territorialBattleOffense < 100 || p->chronicalBattleOffense < 100 ||
           p->intellect < 100 || p->speed < 100;
}

void EnhanceMenuController::Open() {
    if (gdc == nullptr) Start();
    // Both states are worked out before the box appears and are not updated while it stays open,
    // which is why the handlers test the condition again.
    if (bhParameters != nullptr) bhParameters->interactable = CanEnhanceParameters();
    if (bhSword != nullptr) bhSword->interactable = CanEnhanceSword();
    if (mbc != nullptr) mbc->Open();
}

void EnhanceMenuController::Close() {
    if (gdc != nullptr) gdc->PlayCancelSound();
    if (mbc != nullptr) mbc->Close();
}

void EnhanceMenuController::OnButtonParameters() {
    if (!CanEnhanceParameters() || enhMsgBoxCtr == nullptr) return;
    if (gdc != nullptr) gdc->PlayOKSound();
    enhMsgBoxCtr->Open();
}

void EnhanceMenuController::OnButtonSword() {
    if (!CanEnhanceSword() || enhMsgBoxCtr == nullptr) return;
    if (gdc != nullptr) gdc->PlayOKSound();
    // The scroll is reached through the parameter dialog's controller, which holds the link to it;
    // the parameter box itself is not opened.
    enhMsgBoxCtr->OpenItemEnhanceScroll();
}

EnhanceMenuController* BuildEnhanceMenu(engine::Scene& s, Node* parent) {
    MessageBoxLook look;
    look.size = {460, 470};
    MessageBoxController* mbc = MakeMessageBox(s, parent, "enhMenu", look);
    // The controller sits on the message box's node, and the click handlers below keep a plain
    // pointer to it, so it has to live as long as the buttons do.
    auto* menu = s.AddBehaviour<EnhanceMenuController>(mbc->node());
    menu->mbc = mbc;
    Node* panel = mbc->msgBoxObj;
    const auto bilingual = [&s](Node* node, std::string_view key) {
        const BilingualText& t = FixedText(key);
        dp::Bilingual(s, node, t.ja, t.en);
    };
    const auto bilingualButton = [&s](engine::Button* button, std::string_view key) {
        const BilingualText& t = FixedText(key);
        dp::BilingualButton(s, button, t.ja, t.en);
    };
    bilingual(mbc->titleText, "items.enhanceMenu.title");
    mbc->titleText->localPosition.y = 190;
    bilingual(mbc->messageText, "items.enhanceMenu.message");
    mbc->messageText->localPosition.y = 136;

    menu->bhParameters =
        dp::TextButton(s, panel, "enhMenuParameters", {0, 50}, {380, 96}, "", dp::kRed, 28);
    bilingualButton(menu->bhParameters, "items.enhanceMenu.parameters");
    menu->bhParameters->onClick = [menu] { menu->OnButtonParameters(); };
    dp::Picture(s, menu->bhParameters->node(), "Icon", {-150, 0}, "icon/book", {52, 52})->order = 8;
    menu->bhSword = dp::TextButton(s, panel, "enhMenuSword", {0, -66}, {380, 96}, "", dp::kRed, 28);
    bilingualButton(menu->bhSword, "items.enhanceMenu.sword");
    menu->bhSword->onClick = [menu] { menu->OnButtonSword(); };
    dp::Picture(s, menu->bhSword->node(), "Icon", {-150, 0}, "icon/sword", {52, 52})->order = 8;
    // The labels stand right of their icons, clear of them.
    for (engine::Button* b : {menu->bhParameters, menu->bhSword})
        if (Node* label = b->node()->FindChild("Label")) label->localPosition.x = 28;

    // The box's OK button serves as the close button here, so it gets a new name, label and
    // handler.
    mbc->okButtonObj->SetName("enhMenuCancel");
    bilingual(mbc->okButtonObj->FindChild("Label"), "items.enhanceMenu.close");
    if (auto* close = mbc->OkButton()) close->onClick = [menu] { menu->Close(); };
    return menu;
}

}  // namespace talvenor::game
