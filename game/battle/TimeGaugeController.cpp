/*
 * Runs the turn order of the player's battle. Each frame Update checks whether a god's battleCount
 * has filled its gauge, and gives the turn to the command panel, the automatic player or the
 * enemy. InitializeTimeGauge has to run before each battle to clear the counts and the first-frame
 * flags. The gods own the counts; the gauge fields are copies from which the bar widths are worked
 * out.
 */
#include "game/battle/TimeGaugeController.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/battle/BattleBottomMsgWindowController.h"
#include "game/battle/BattleCommandButtonsController.h"
#include "game/battle/BattleCommandButtonsEnableDisable.h"
#include "game/battle/BattleController.h"
#include "game/gods/GodData.h"
#include "game/ui/SoundEffectsController.h"
#include "game/ui/TutorialsController.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

// Fills only the links that are still empty, so anything set beforehand is kept. For the two
// battle controllers the first match of each kind wins.
void TimeGaugeController::Start() {
    engine::Scene& s = *scene();
    if (gdc == nullptr) gdc = s.FindBehaviour<GameDataController>();
    if (gdc && mBoxesCtr == nullptr) mBoxesCtr = gdc->mBoxesCtr;
    for (BattleController* bc : s.FindBehaviours<BattleController>()) {
        if (bc->playerBattle && playerBC == nullptr) playerBC = bc;
        if (!bc->playerBattle && nonPlayerBC == nullptr) nonPlayerBC = bc;
    }
    if (!battleMsgCtr) battleMsgCtr = s.FindBehaviour<BattleBottomMsgWindowController>();
    if (!battleCommandButtonsCtr)
        battleCommandButtonsCtr = s.FindBehaviour<BattleCommandButtonsController>();
    if (!battleCommandButtonsEnableDiable)
        battleCommandButtonsEnableDiable = s.FindBehaviour<BattleCommandButtonsEnableDisable>();
}

void TimeGaugeController::InitializeTimeGauge() {
    gauge1Count = gauge2Count = 0;
    if (playerBC) {
        if (playerBC->godData1) playerBC->godData1->battleCount = 0;
        if (playerBC->godData2) playerBC->godData2->battleCount = 0;
    }
    SetGauge1Size(0);
    SetGauge2Size(0);
    fullMarker1Shown = fullMarker2Shown = false;
    // These two flags make Update offer equipment and the battle hint once more in the new battle.
    firstCount = true;
    tutorialChecked = false;
    if (playerBC) {
        playerBC->SetDeltaSpeedGod1();
        playerBC->SetDeltaSpeedGod2();
    }
}

// The clamp keeps the bar inside its frame: half of kTurnCount draws half of gaugeMaxX, and a
// count beyond kTurnCount stays at full width.
void TimeGaugeController::SetGauge1Size(float count) {
    bar1Width = gaugeMaxX * std::clamp(count, 0.0f, kTurnCount) / kTurnCount;
}

void TimeGaugeController::SetGauge2Size(float count) {
    bar2Width = gaugeMaxX * std::clamp(count, 0.0f, kTurnCount) / kTurnCount;
}

void TimeGaugeController::AddTimeGaugeHaltSec(float sec) {
    // Counting down can leave a small negative rest. Without this reset, adding 1 second to a rest
    // of -0.02 would halt for only 0.98.
    if (haltSec < 0) haltSec = 0;
    haltSec += sec;
}

// Called when the turn falls to a player who chooses by hand: the turn is logged first, then a
// hint may open, and the request for a command comes last.
void TimeGaugeController::ShowSelectCommandMsg() {
    engine::Log::Info("Showing select command");
    if (playerBC == nullptr) return;
    GodData* player = playerBC->PlayerGodData();
    if (player == nullptr) return;
    const std::string name = playerBC->LogName(player);
    if (battleMsgCtr)
        battleMsgCtr->AddShowText(
            playerBC->Txt(FormatTexts("battle.turn", name).ja, FormatTexts("battle.turn", name).en),
            0);
    // An occupation hint due now goes first; otherwise a defender low on heart learns to retreat.
    if (TutorialsController* tc = playerBC->Tutorials())
        if (!tc->CheckAndShowNextTutorialUponBattleCommand() && !playerBC->playerInvading &&
            player->GetHeart() <= 24)
            tc->CheckAndOpen(TUTORIAL::BATTLE_RETREAT, 0);
    playerBC->OutputSelectCommandMsg();
}

void TimeGaugeController::Update(float dt) {
    BattleController* bc = playerBC;
    // The gauge belongs to the player's battle, so it rests outside battle mode.
    if (gdc == nullptr || bc == nullptr || gdc->currentGameMode != GAME_MODE::BATTLE) return;
    if (!bc->battling) return;
    // The frame that uses up the last of the halt returns as well; turns go on with the next one.
    if (haltSec > 0) {
        haltSec -= dt;
        return;
    }
    if (bc->endingBattle || bc->timeGaugeHalted || bc->addingHeart) return;
    // While the player is choosing or a dialog is open, no turn may be given out, or the other god
    // could act in the middle of the choice.
    if (bc->ACommandButtonIsShowing() || bc->DialogOpen() || bc->IsHalted()) return;

    GodData* g1 = bc->godData1;
    GodData* g2 = bc->godData2;
    if (g1 == nullptr || g2 == nullptr) return;
    // Checked before any turn is given, so a god without heart cannot act again.
    if (g1->GetHeart() == 0 || g2->GetHeart() == 0) {
        bc->ProcessHeartZero();
        return;
    }
    GodData* player = bc->PlayerGodData();
    // Equipment is settled on the first frame that gets this far, before the first turn is given.
    // The hint has its own later frame through the else branch, so the two do not start together.
    if (firstCount) {
        if (player && gdc->GetOwnedWeaponsList(player->god).size() > 0 && bc->openEquipList &&
            !bc->autoplayPlayer)
            bc->openEquipList();
        bc->AICheckAndEquip(bc->enemyGodData);
        if (bc->autoplayPlayer) bc->AICheckAndEquip(player);
        firstCount = false;
    } else if (!tutorialChecked) {
        tutorialChecked = true;
        if (TutorialsController* tc = bc->Tutorials())
            tc->CheckAndOpen(
                bc->playerInvading ? TUTORIAL::BATTLE_INVADING : TUTORIAL::BATTLE_INVADED, 0);
    }

    gauge1Count = g1->battleCount;
    gauge2Count = g2->battleCount;
    // At most one god is due per frame. The higher count goes first, and on a tie god 1 does,
    // because god 2 needs a strictly higher count. A paralysed god is not due however full its
    // gauge is.
    const bool due1 =
        gauge1Count >= kTurnCount && gauge1Count >= gauge2Count && g1->paralyzedCount <= 0;
    const bool due2 =
        gauge2Count >= kTurnCount && gauge2Count > gauge1Count && g2->paralyzedCount <= 0;
    fullMarker1Shown = due1;
    fullMarker2Shown = due2;

    GodData* due = due1 ? g1 : (due2 ? g2 : nullptr);
    if (due && !bc->ACommandButtonIsShowing()) {
        // Only a player choosing by hand gets the sound and the panel; the panel then holds Update
        // at the check above until it is gone.
        if (due == player && !bc->autoplayPlayer) {
            if (SoundEffectsController* sfx = bc->Sfx()) sfx->PlayYourTurnSound();
            // Refreshed before the panel is shown, so it does not appear with the button states of
            // the last turn.
            if (battleCommandButtonsEnableDiable)
                battleCommandButtonsEnableDiable->UpdateButtonsStatus();
            if (battleCommandButtonsCtr) battleCommandButtonsCtr->Show();
            ShowSelectCommandMsg();
            if (due == g1)
                bc->SetDeltaSpeedGod1();
            else
                bc->SetDeltaSpeedGod2();
        } else if (due == player) {
            // The player's god left to the automatic player plays like an enemy.
            const float x = bc->ProcessComputerTurn(player, bc->enemyGodData);
            // The returned share is taken off a full 100 and the fraction cut: 0.25 leaves the god
            // at 75, nearer to its next turn than one starting from 0. The gauge copies were made
            // earlier, so the bars follow on a later frame.
            player->battleCount = static_cast<float>(static_cast<int32_t>((1.0f - x) * 100.0f));
        } else {
            bc->ProcessEnemyTurn();
        }
    }
    SetGauge1Size(gauge1Count);
    SetGauge2Size(gauge2Count);
}

}  // namespace talvenor::game
