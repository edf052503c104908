/*
 * Slides a battle button between a shown and a hidden height and starts the player's battle when
 * pressed. Callers choose the battle type with one of the two setters; OnButtonStart then hides
 * the button and passes the player's god, the enemy and that type to the battle controller.
 * ForceMoveToBattlingCenter is a separate routine that waits for a god's fighters to be chosen.
 */
#include "game/mainscene/InitiateBattleButtonController.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/battle/BattleController.h"
#include "game/gods/GodData.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

void InitiateBattleButtonController::Start() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
    if (showPosObj) showPos = showPosObj->localPosition;
    if (hidePosObj) hidePos = hidePosObj->localPosition;
    node()->localPosition.y = hidePos.y;
}

void InitiateBattleButtonController::Update(float) {
    // showing is derived anew from the real positions: the button counts as shown while its top
    // part is above the corner mark.
    if (topPartObj && bottomLeftCornerObj)
        showing = topPartObj->WorldPosition().y > bottomLeftCornerObj->WorldPosition().y;
}

void InitiateBattleButtonController::Show() {
    // The mark moves with the screen's safe area after Start.
    if (showPosObj) showPos = showPosObj->localPosition;
    node()->localPosition.y = showPos.y;
    showing = true;
}

void InitiateBattleButtonController::Hide() {
    node()->localPosition.y = hidePos.y;
    showing = false;
}

void InitiateBattleButtonController::SetButtonText(const std::string& str_jp,
                                                   const std::string& str_en) {
    if (!buttonText) return;
    if (auto* t = buttonText->ShapeAs<engine::TextShape>())
        t->text = gdc && gdc->inJapanese ? str_jp : str_en;
}

// The two flags exclude each other. Only territorial is handed to StartBattle, so false there
// stands for a chronical battle.
void InitiateBattleButtonController::SetChronicalToTrue() {
    chronical = true;
    territorial = false;
}

void InitiateBattleButtonController::SetTerritorialToTrue() {
    territorial = true;
    chronical = false;
}

void InitiateBattleButtonController::OnButtonStart() {
    if (!gdc || !gdc->playerGodData || !enemyGD || !playerBC) return;
    Hide();
    if (backButtonCtr) backButtonCtr->Hide();
    playerBC->StartBattle(gdc->playerGodData, enemyGD, territorial);
}

// Waits until exactly count ORCs are battling, then moves them. If the god leaves BATTLE_CHOOSING
// first, the wait ends without a move, even when the count matches in that same check.
engine::Routine InitiateBattleButtonController::ForceMoveToBattlingCenter(GodData* gd,
                                                                          int32_t count) {
    if (!gd) co_return;
    bool backedOut = false;
    co_await engine::WaitUntil([gd, count, &backedOut] {
        backedOut = gd->commandInProgress != COMMAND::BATTLE_CHOOSING;
        return backedOut || static_cast<int32_t>(gd->GetBattlingORCs().size()) == count;
    });
    if (backedOut) co_return;
    gd->ForceMoveToBattlingCenter();
}

}  // namespace talvenor::game
