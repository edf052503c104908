/*
 * Runs the dialog that lets the player pick a chronological or a territorial battle against the
 * god of the information box. BuildChooseBattleTypeBox creates the box and wires its buttons; Open
 * takes the enemy from the information box into enemyGD and dims a kind whose quote fails. Both
 * choice buttons end in Choose, which relies on that enemyGD, marks the player as choosing a
 * battle, closes the boxes, lays the field and hands over either to onBattleTypeChosen or straight
 * to playerBC.
 */
#include "game/mainscene/ChooseBattleTypeMBController.h"

#include <vector>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleController.h"
#include "game/gods/GodCommands.h"
#include "game/gods/GodData.h"
#include "game/items/DialogParts.h"
#include "game/mainscene/GodDataBoxController.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/ui/MessageBoxesController.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

namespace dp = dialog_parts;
using engine::Node;

void ChooseBattleTypeMBController::Start() {
    if (gdc == nullptr) gdc = scene()->FindBehaviour<GameDataController>();
    if (gdBoxCtr == nullptr) gdBoxCtr = scene()->FindBehaviour<GodDataBoxController>();
    // The loop does not stop at the first match, so with several player battles in the scene the
    // last one found is kept.
    if (playerBC == nullptr)
        for (BattleController* bc : scene()->FindBehaviours<BattleController>())
            if (bc->playerBattle) playerBC = bc;
}

void ChooseBattleTypeMBController::Open() {
    // Open may come before Start. Start fills only pointers that are still null, so running it
    // twice does not replace what was found or set earlier.
    if (gdc == nullptr) Start();
    // Overwritten on each opening, with null too, so an opponent from an earlier opening cannot
    // linger and be fought by mistake.
    enemyGD = gdBoxCtr != nullptr ? gdBoxCtr->godData : nullptr;
    GodData* player = gdc != nullptr ? gdc->playerGodData : nullptr;
    if (enemyGD == nullptr || player == nullptr || mbCtr == nullptr) return;
    // The same question the choice asks again, so a button that would do nothing is dimmed.
    if (buttonHoverChronical != nullptr)
        buttonHoverChronical->interactable = commands::QuoteBattle(*player, *enemyGD, false).ok();
    if (buttonHoverTerritorial != nullptr)
        buttonHoverTerritorial->interactable = commands::QuoteBattle(*player, *enemyGD, true).ok();
    mbCtr->Open();
}

void ChooseBattleTypeMBController::Close() {
    if (gdc != nullptr) gdc->PlayCancelSound();
    if (mbCtr != nullptr) mbCtr->Close();
}

void ChooseBattleTypeMBController::OnButtonChronicalBattle() {
    Choose(false);
}
void ChooseBattleTypeMBController::OnButtonTerritorialBattle() {
    Choose(true);
}

void ChooseBattleTypeMBController::Choose(bool territorial) {
    GodData* player = gdc != nullptr ? gdc->playerGodData : nullptr;
    if (player == nullptr || enemyGD == nullptr) return;
    // The quote made in Open only dims the buttons and may be out of date by the time of the
    // press, so it is asked again before any state changes.
    if (!commands::QuoteBattle(*player, *enemyGD, territorial).ok()) return;
    gdc->PlayOKSound();
    player->commandInProgress = COMMAND::BATTLE_CHOOSING;
    gdc->BattleBlinkOff();
    if (auto* boxes = scene()->FindBehaviour<MessageBoxesController>())
        boxes->CloseAllMessageBoxes();
    const std::vector<OccupiedRegionController*> field =
        commands::LayBattleField(*player, *enemyGD, territorial);
    const auto count = static_cast<int32_t>(field.size());
    // Exactly one route is taken: with a callback set, this returns before StartBattle, and
    // whoever set the callback has to start the battle. The field is already laid by then on both
    // routes.
    if (onBattleTypeChosen) {
        onBattleTypeChosen(enemyGD, territorial, count);
        return;
    }
    if (playerBC != nullptr) playerBC->StartBattle(player, enemyGD, territorial);
}

ChooseBattleTypeMBController* BuildChooseBattleTypeBox(engine::Scene& s, Node* parent) {
    MessageBoxLook look;
    look.size = {480, 520};
    MessageBoxController* mbc = MakeMessageBox(s, parent, "battleType", look);
    auto* c = s.AddBehaviour<ChooseBattleTypeMBController>(mbc->node());
    c->mbCtr = mbc;
    Node* panel = mbc->msgBoxObj;
    const auto bilingual = [&s](Node* node, std::string_view key) {
        const BilingualText& t = FixedText(key);
        dp::Bilingual(s, node, t.ja, t.en);
    };
    bilingual(mbc->titleText, "mainscene.battleType.title");
    mbc->titleText->localPosition.y = 220;
    mbc->messageText->localPosition.y = 120;
    if (auto* t = mbc->messageText->ShapeAs<engine::TextShape>()) t->fontSize = 22;

    c->buttonHoverTerritorial =
        dp::TextButton(s, panel, "battleTypeTerritorial", {0, 6}, {400, 84}, "", dp::kRed, 26);
    const BilingualText& territorial = FixedText("mainscene.battleType.territorial");
    dp::BilingualButton(s, c->buttonHoverTerritorial, territorial.ja, territorial.en);
    // The handler keeps a raw pointer to the controller, so the controller must live as long as
    // its buttons can be pressed.
    c->buttonHoverTerritorial->onClick = [c] { c->OnButtonTerritorialBattle(); };
    c->buttonHoverChronical =
        dp::TextButton(s, panel, "battleTypeChronical", {0, -96}, {400, 84}, "", dp::kRed, 26);
    const BilingualText& chronical = FixedText("mainscene.battleType.chronical");
    dp::BilingualButton(s, c->buttonHoverChronical, chronical.ja, chronical.en);
    c->buttonHoverChronical->onClick = [c] { c->OnButtonChronicalBattle(); };

    mbc->okButtonObj->SetName("battleTypeCancel");
    bilingual(mbc->okButtonObj->FindChild("Label"), "mainscene.battleType.cancel");
    // The factory's OK button becomes the cancel button: renamed, relabelled, greyed and routed
    // through Close, which plays the cancel sound.
    if (auto* ok = mbc->OkButton()) {
        ok->normalColor = dp::kGrey;
        ok->onClick = [c] { c->Close(); };
    }
    return c;
}

}  // namespace talvenor::game
