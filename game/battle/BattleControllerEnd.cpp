// Occupation, retreat, heart zero, ceasing and the end of a battle.
#include <fmt/format.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "game/battle/BattleBottomMsgWindowController.h"
#include "game/battle/BattleCommandButtonsController.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleDamage.h"
#include "game/battle/BattleEndMsgBox.h"
#include "game/battle/BattleFieldLink.h"
#include "game/battle/CeaseBattleYesNoMsgBox.h"
#include "game/battle/ChooseRetreatAmountMsgBoxController.h"
#include "game/battle/SavedGameRestorer.h"
#include "game/battle/TimeGaugeController.h"
#include "game/gods/GodData.h"
#include "game/gods/GodSceneEvents.h"
#include "game/ui/SoundEffectsController.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/GameDataController.h"
#include "game/world/MainSceneFlow.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

using engine::Log;

// Occupying and retreating only move amounts between these three pools, so the total stays the
// same through both. A god that is not set counts as 0.
int32_t BattleController::GetTotalBattlingRegion() const {
    return blankRegionAmount + (godData1 ? godData1->battlingRegionAmount : 0) +
           (godData2 ? godData2->battlingRegionAmount : 0);
}

// ---------------------------------------------------------------------------------------------
// Occupation

void BattleController::OnButtonOccupy() {
    GodData* player = PlayerGodData();
    if (!battling || endingBattle || !ACommandButtonIsShowing() || player == nullptr) return;
    // Only the invader can occupy, and only while some region is blank; the invaded side's
    // counterpart is the retreat.
    if (blankRegionAmount <= 0 || !playerInvading) return;
    if (gdc) gdc->PlayOKSound();
    Occupy(player);
}

// Moves blank region to the occupying god and spends its whole turn. In the player's battle
// OccupyBlankRegion does the move gradually; in an automatic battle it is done before this
// returns, since ProcessAIBattle reads the amounts again on its next pass.
void BattleController::Occupy(GodData* occupying_gd) {
    if (occupying_gd == nullptr) return;
    const std::string name = LogName(occupying_gd);
    const int32_t offense = BattleDamage::GetBattleOffense(*occupying_gd, chronicalBattle);
    // A quarter of the offense, but at least 25, and never more than is blank. An offense of 200
    // gives 50, an offense of 80 gives 20 and is raised to 25, and with only 30 blank the first
    // god gets 30.
    const int32_t capacity =
        std::max(static_cast<int32_t>(static_cast<float>(offense) * 2.5f / 10.0f), 25);
    const int32_t amount = std::min(blankRegionAmount, capacity);
    Log::Info(fmt::format("Occupy region amount = {}", amount));
    if (playerBattle) {
        AddLog(FormatTexts("battle.log.hasStartedToOccupyThe", name), 0);
        HideCommandButtons();
        AddGaugeHalt(2);
        StartRoutine(OccupyBlankRegion(occupying_gd, amount));
        SetTutorialUponNextBattleCommand(occupying_gd == PlayerGodData()
                                             ? TUTORIAL::BATTLE_DID_OCCUPY
                                             : TUTORIAL::BATTLE_OCCUPIED);
    } else {
        blankRegionAmount -= amount;
        occupying_gd->battlingRegionAmount += amount;
    }
    occupying_gd->battleCount = 0;
}

// Moves the amount over in small steps so that the change can be watched, with the time gauge
// halted from start to end. The god's occupying flag is set for the same span.
engine::Routine BattleController::OccupyBlankRegion(GodData* gd, int32_t occupy_amount) {
    const int32_t remembered = occupy_amount;
    gd->occupyingBlankRegionInBattle = true;
    timeGaugeHalted = true;
    (gd == godData1 ? ovalGod1Blinking : ovalGod2Blinking) = true;
    co_await engine::WaitSeconds(1);
    // Keeps the move to about 100 steps at most, whatever the amount. For 250 the step is 3, so 83
    // steps of 3 and a last one of 1 take about 4.2 seconds after the opening wait.
    int32_t step = occupy_amount / 100 + 1;
    int32_t remaining = occupy_amount;
    while (blankRegionAmount >= 1 && remaining > 0) {
        // The step can only shrink, so neither the remaining amount nor the blank pool can drop
        // below 0.
        step = std::min({step, remaining, blankRegionAmount});
        // While the command buttons are showing nothing is moved; the loop keeps waiting and goes
        // on with the same remaining amount afterwards.
        if (!ACommandButtonIsShowing()) {
            blankRegionAmount -= step;
            gd->battlingRegionAmount += step;
            remaining -= step;
        }
        co_await engine::WaitSeconds(0.05);
    }
    if (playerBattle) {
        const std::string name = LogName(gd);
        AddLog(FormatTexts("battle.log.hasOccupiedBlankBattlingRegion", name, remembered), 0);
        ovalGod1Blinking = ovalGod2Blinking = false;
        // Occupy has already cleared the count; clearing it again drops whatever was added while
        // the region was moving.
        gd->battleCount = 0;
    }
    // With nothing left to the invaded god and nothing blank, the invader holds the whole battling
    // region, so the battle ends here without a heart reaching 0.
    if (!endingBattle && invadedGD && invadedGD->battlingRegionAmount == 0 &&
        blankRegionAmount == 0) {
        const std::string inv = LogName(invadingGD);
        AddLog(FormatTexts("battle.log.hasOccupiedAllTheBattling", inv), 0);
        StartEndBattle(BATTLE_END_TYPE::REGION_ZERO);
    }
    gd->occupyingBlankRegionInBattle = false;
    timeGaugeHalted = false;
}

// ---------------------------------------------------------------------------------------------
// Retreat

void BattleController::OnButtonRetreat() {
    GodData* player = PlayerGodData();
    if (!battling || endingBattle || !ACommandButtonIsShowing() || player == nullptr) return;
    // Retreat belongs to the invaded side and needs some region to give up. This only opens the
    // amount box; OnButtonRetreatProceed carries out the choice.
    if (player->battlingRegionAmount <= 0 || playerInvading) return;
    if (gdc) gdc->PlayOKSound();
    if (chooseRetreatAmountMsgBoxCtr) chooseRetreatAmountMsgBoxCtr->Open();
}

void BattleController::OnButtonRetreatProceed() {
    GodData* player = PlayerGodData();
    if (!battling || endingBattle || player == nullptr || chooseRetreatAmountMsgBoxCtr == nullptr)
        return;
    const int32_t amount = chooseRetreatAmountMsgBoxCtr->chosenAmount;
    // The amount is checked against the region held now, not when the box was opened. Giving up
    // all of it is allowed.
    if (amount < 1 || amount > player->battlingRegionAmount) return;
    RetreatAndRecover(player, amount, 0);
    // A retreat costs a quarter of a turn.
    player->battleCount = 75;
}

// Trades battling region for heart one for one, the given-up region becoming blank. A god with
// region 80 and heart 15 that gives up 40 is left with region 40 and has 40 added to its heart.
// The caller must keep the amount within the region held, because the automatic branch subtracts
// it without a limit. The extra seconds only go to the log line.
void BattleController::RetreatAndRecover(GodData* gd, int32_t recover_amount,
                                         float additional_sec) {
    if (gd == nullptr) return;
    const std::string name = LogName(gd);
    if (playerBattle) {
        HideCommandButtons();
        AddLog(FormatTexts("battle.log.startedToRetreat", name), additional_sec);
        StartRoutine(RecoverLife(gd, recover_amount));
        if (gd != PlayerGodData()) SetTutorialUponNextBattleCommand(TUTORIAL::BATTLE_OCCUPY);
    } else {
        Log::Info(fmt::format("{}は後退した：{}", gd->GetNameText(), recover_amount));
        gd->AddHeart(recover_amount);
        gd->battlingRegionAmount -= recover_amount;
        blankRegionAmount += recover_amount;
    }
}

// The gradual form of the retreat for the player's battle. Each step takes region, adds to the
// blank pool and raises the heart by the same number, so the three agree even when the loop is
// held up by the command buttons.
engine::Routine BattleController::RecoverLife(GodData* gd, int32_t recover_amount) {
    const int32_t total = recover_amount;
    (gd == godData1 ? ovalGod1Blinking : ovalGod2Blinking) = true;
    StartLifeRecoveryEffect(SideOf(gd));
    timeGaugeHalted = true;
    const std::string name = LogName(gd);
    const std::string line = Txt(FormatTexts("battle.log.heartHasRecoveredBy", name, total));
    co_await engine::WaitSeconds(1);
    // Same scheme as OccupyBlankRegion: 99 goes in 99 steps of 1, while 100 goes in 50 steps of 2.
    int32_t step = recover_amount / 100 + 1;
    int32_t remaining = recover_amount;
    while (remaining > 0 && gd->battlingRegionAmount > 0) {
        step = std::min({step, remaining, gd->battlingRegionAmount});
        if (!ACommandButtonIsShowing()) {
            gd->battlingRegionAmount -= step;
            blankRegionAmount += step;
            gd->AddHeart(step);
            remaining -= step;
        }
        co_await engine::WaitSeconds(0.05);
    }
    if (bottomMsgWindowCtr) {
        bottomMsgWindowCtr->AddShowText(line, 0);
        bottomMsgWindowCtr->AddShowText(" ", 1);
    }
    timeGaugeHalted = false;
    ovalGod1Blinking = ovalGod2Blinking = false;
    StopLifeRecoveryEffectGod1();
    StopLifeRecoveryEffectGod2();
    StartNumberEffect(SideOf(gd), total, NUMBER_EFFECT::RECOVERY, 0);
}

// ---------------------------------------------------------------------------------------------
// Heart zero and ceasing

void BattleController::ProcessHeartZero() {
    // Must be called only when a heart is at 0: if god 1's is not, god 2 is taken as the fallen
    // one without a check. If both are at 0, god 1 counts as fallen.
    if (godData1 == nullptr || godData2 == nullptr || endingBattle) return;
    GodData* fallen = godData1->GetHeart() == 0 ? godData1 : godData2;
    const std::string name = LogName(fallen);
    const std::string line = Txt(FormatTexts("battle.log.hasFallen", name));
    if (playerBattle && bottomMsgWindowCtr)
        bottomMsgWindowCtr->AddShowText(line, 0.5f);
    else
        Log::Info(line);

    // A fallen invader ends the battle at once. A fallen invaded god that still holds region turns
    // part of it into heart and fights on, so it is beaten only when it falls with no region left.
    if (fallen == invadingGD) {
        Log::Info("Invader has fallen");
    } else if (fallen == invadedGD && fallen->battlingRegionAmount > 0) {
        const int32_t r = fallen->battlingRegionAmount;
        // Large holdings give up half, middling ones a flat 100, and small ones all but 1: 300
        // gives 150, 150 gives 100 and 50 gives 49. Holding 2 or 1 gives 1, so the last of the
        // region can be used up too.
        int32_t amount = 1;
        if (r >= 201)
            amount = r / 2;
        else if (r >= 101)
            amount = 100;
        else if (r >= 3)
            amount = r - 1;
        Log::Info(fmt::format("Retreat and recover: {} / Recover Amount = {}",
                              fallen->GetNameText(), amount));
        RetreatAndRecover(fallen, amount, 0);
        fallen->battleCount = 0;
        return;
    }
    // Set before the routine is started, so that the button guards and the loop in ProcessAIBattle
    // see the end at once, whenever EndBattle gets to run.
    endingBattle = true;
    StartEndBattle(BATTLE_END_TYPE::DEAD);
}

void BattleController::OnButtonCeaseBattle() {
    GodData* player = PlayerGodData();
    if (!battling || endingBattle || !ACommandButtonIsShowing() || player == nullptr) return;
    if (!playerInvading) return;
    if (gdc) gdc->PlayOKSound();
    const int32_t n = player->battlingRegionAmount;
    std::string jp, en;
    // The question depends on what ceasing would bring: an invader holding region is asked about
    // establishing rule over that amount, one holding none about retreating. Without a box to ask
    // with, the battle ceases straight away.
    if (n != 0) {
        jp = FormatText("battle.cease.establish", true, n);
        en = FormatText("battle.cease.establish", false, n);
    } else {
        jp = FixedText("battle.cease.retreat").ja;
        en = FixedText("battle.cease.retreat").en;
    }
    if (ceaseBattleYesNoMBCtr)
        ceaseBattleYesNoMBCtr->Open(jp, en);
    else
        CeaseBattle();
}

// Shared by the player's button, the automatic invader and the pass limit. Once endingBattle is
// set, further calls do nothing. The invader keeps the region it holds, and EndBattle decides who
// gets the part still blank.
void BattleController::CeaseBattle() {
    if (!battling || endingBattle || invadingGD == nullptr) return;
    HideCommandButtons();
    const std::string inv = LogName(invadingGD);
    const std::string line = Txt(FormatTexts("battle.log.hasCeasedBattle", inv));
    if (playerBattle && bottomMsgWindowCtr)
        bottomMsgWindowCtr->AddShowText(line, 0);
    else
        Log::Info(line);
    endingBattle = true;
    StartEndBattle(BATTLE_END_TYPE::CEASED);
}

void BattleController::ForceEndBattle() {
    if (!battling || endingBattle || invadingGD == nullptr || invadedGD == nullptr) return;
    HideCommandButtons();
    if (gameStartMBC != nullptr && gameStartMBC->HasAutoSave()) {
        endingBattle = true;
        StartEndBattle(BATTLE_END_TYPE::FORCE_END);
        return;
    }
    // Nothing to go back to: the invader walks away empty-handed and everything it had taken
    // returns to the invaded god as it was, so the battle ends as if it had never been won.
    Log::Info("No automatic save to restore; ending the battle without gain");
    // With 50 held by the invaded god, 30 by the invader and 20 blank, the invaded god ends with
    // 100 and the others with 0. Because nothing is left blank, EndBattle skips the hand-back and
    // the heart it would cost.
    invadedGD->battlingRegionAmount += invadingGD->battlingRegionAmount + blankRegionAmount;
    invadingGD->battlingRegionAmount = 0;
    blankRegionAmount = 0;
    endingBattle = true;
    StartEndBattle(BATTLE_END_TYPE::CEASED);
}

// ---------------------------------------------------------------------------------------------
// The end

bool BattleController::InvaderWon() const {
    // Relies on lastEndType, which EndBattle sets, and on the gods' present region and heart, so
    // it is meaningful only once the battle has begun to end. A forced end counts as no win.
    if (invadingGD == nullptr) return false;
    switch (lastEndType) {
        case BATTLE_END_TYPE::CEASED:
            return invadingGD->battlingRegionAmount > 0;
        case BATTLE_END_TYPE::REGION_ZERO:
            return true;
        case BATTLE_END_TYPE::DEAD:
            return invadingGD->GetHeart() > 0;
        default:
            return false;
    }
}

void BattleController::StartEndBattle(BATTLE_END_TYPE end_type) {
    StartRoutine(EndBattle(end_type));
}

// Reverses a retreat: the blank region returns to the invaded god and its heart pays the same
// amount, so 40 blank adds 40 region and takes 40 heart. EndBattle waits for the pool to empty
// before it reads the result.
engine::Routine BattleController::PutBlankRegionBackToInvaded() {
    int32_t step = blankRegionAmount / 100 + 1;
    co_await engine::WaitSeconds(1);
    while (blankRegionAmount > 0 && invadedGD) {
        step = std::min(step, blankRegionAmount);
        blankRegionAmount -= step;
        invadedGD->battlingRegionAmount += step;
        invadedGD->AddHeart(-step);
        co_await engine::WaitSeconds(0.05);
    }
}

// Used when the invaded god has no heart left to take the region back. The invader gains it
// without any change of heart.
engine::Routine BattleController::MoveAllBlankRegionToInvader() {
    int32_t step = blankRegionAmount / 100 + 1;
    co_await engine::WaitSeconds(1);
    while (blankRegionAmount > 0 && invadingGD) {
        step = std::min(step, blankRegionAmount);
        blankRegionAmount -= step;
        invadingGD->battlingRegionAmount += step;
        co_await engine::WaitSeconds(0.05);
    }
}

// Ends the battle in a fixed order: settle the blank region, announce the result, resize the
// occupied region, prepare the result box, leave battle mode and finally clear the fighters. Both
// gods must be set. The waits let other code run in between, so what is needed later is kept in
// locals.
engine::Routine BattleController::EndBattle(BATTLE_END_TYPE end_type) {
    // Remembered so that the cleanup after the last wait can tell whether a new battle has
    // replaced this one.
    const int32_t serial = battleSerial_;
    Log::Info(std::string("Ending battle: ") + ToName(end_type));
    endingBattle = true;
    lastEndType = end_type;
    GodData* inv = invadingGD;
    GodData* invd = invadedGD;
    const std::string invName = LogName(inv);
    const std::string invdName = LogName(invd);
    bool takeAll = false;

    // Blank region returns to the invaded god if it still has heart; otherwise the invader takes
    // it. A forced end leaves it alone, as the saved game is about to be restored.
    if (blankRegionAmount > 0 && end_type != BATTLE_END_TYPE::FORCE_END) {
        if (invd->GetHeart() != 0) {
            if (playerBattle) {
                StartRoutine(PutBlankRegionBackToInvaded());
            } else {
                invd->battlingRegionAmount += blankRegionAmount;
                invd->AddHeart(-blankRegionAmount);
                blankRegionAmount = 0;
            }
        } else {
            takeAll = true;
            if (playerBattle) {
                StartRoutine(MoveAllBlankRegionToInvader());
            } else {
                inv->battlingRegionAmount += blankRegionAmount;
                blankRegionAmount = 0;
            }
        }
    }

    if (playerBattle && end_type != BATTLE_END_TYPE::FORCE_END) {
        GodData* player = PlayerGodData();
        const std::string p = LogName(player);
        const std::string e = LogName(enemyGodData);
        const std::string won = Txt(e + "を倒しました！\n", p + " defeated " + e + "!\n");
        const std::string lost =
            Txt(e + "に倒されました・・・\n", p + " was defeated by " + e + "...\n");
        SoundEffectsController* sfx = Sfx();
        auto jingle = [sfx](bool win) {
            if (sfx == nullptr) return;
            if (win)
                sfx->PlayYouWinJingle();
            else
                sfx->PlayYouLoseJingle();
        };
        std::string text;
        bool win = false;
        switch (end_type) {
            case BATTLE_END_TYPE::CEASED:
                if (inv->battlingRegionAmount <= 0) {
                    text = Txt(FormatTexts("battle.log.failedToGainARegion", invName));
                    // win is the player's result, not the invader's. An invader that gains nothing
                    // has failed, so the player wins here only when defending.
                    win = !playerInvading;
                } else {
                    const int32_t n = inv->battlingRegionAmount;
                    text = Txt(FormatTexts("battle.log.hasEstablishedRuleInRegion", invName, n));
                    // The hand-back routine waits a second before its first step, so the pool
                    // still holds its full amount here and the extra line is added.
                    if (blankRegionAmount > 0)
                        text += Txt(FormatTexts("battle.log.blankRegionLeftGoesBack", invdName));
                    win = playerInvading;
                }
                break;
            case BATTLE_END_TYPE::REGION_ZERO:
                win = playerInvading;
                text = win ? won : lost;
                break;
            default:  // DEAD
                win = player != nullptr && player->GetHeart() > 0;
                text = win ? won : lost;
                break;
        }
        if (bottomMsgWindowCtr) bottomMsgWindowCtr->AddShowText(text, 0);
        jingle(win);
        co_await engine::WaitSeconds(1);
        if (takeAll) AddLog(FormatTexts("battle.log.blankRegionLeftIsTaken", invName), 0);
        co_await engine::WaitSeconds(8.5);
        // The hand-over needs at most about 100 steps of 0.05 seconds after its first second, so
        // it is normally done by now. This wait covers a slower run, because the share read below
        // must include all of the blank region.
        co_await engine::WaitUntil([this] { return blankRegionAmount <= 0; });
    }

    if (end_type != BATTLE_END_TYPE::FORCE_END) {
        // Recorded before the region is resized, so the value from before the battle's outcome
        // stays available.
        invadedGodEconomyBefore = invd->GetEconomy();
        BattleFieldLink::ResizeBattlingOR(*inv, *this);
        const int32_t share = inv->battlingRegionAmount;
        std::string jp, en;
        if (share <= 0) {
            jp = FormatText("battle.end.repelled", true, invd->nameJapanese, inv->nameJapanese);
            en = FormatText("battle.end.repelled", false, invd->nameEnglish, inv->nameEnglish);
        } else {
            jp = FormatText("battle.end.taken", true, inv->nameJapanese, invd->nameJapanese, share);
            en = FormatText("battle.end.taken", false, inv->nameEnglish, invd->nameEnglish, share);
        }
        if (BattleEndMsgBox* box = battleEndMsgBox) {
            box->battleController = this;
            box->SetMessage(jp, en);
            Invoke([box] { box->Open(); }, 1.5);
        }
        inv->SetAfterBattle();
        if (playerBattle && playerInvading)
            commandProgressText = Txt(FixedText("battle.postBattleProcessing").ja,
                                      FixedText("battle.postBattleProcessing").en);
        if (invd->commandInProgress == COMMAND::INCREASE_HEART) RebaseHeartIncrease(*invd);
    }

    if (playerBattle) {
        if (end_type == BATTLE_END_TYPE::FORCE_END) {
            // Clears the invader's gain before resizing, so nothing won in this battle is left on
            // the field when the saved game is recovered. This branch also clears battling itself;
            // after other endings OnButtonBattleResultOK does that.
            inv->battlingRegionAmount = 0;
            BattleFieldLink::ResizeBattlingOR(*inv, *this);
            if (gdc) gdc->HideBattlingIcon();
            if (gameStartMBC) gameStartMBC->OnButtonRecoverGame();
            battling = false;
        } else {
            ReturnToMainMode();
        }
    }
    inv->paralyzedCount = 0;
    invd->paralyzedCount = 0;
    co_await engine::WaitSeconds(1.5);
    // A new battle may already be running on this controller.
    if (serial != battleSerial_) co_return;
    // invadingGD and invadedGD are left set on purpose of use: OnButtonBattleResultOK still needs
    // both to settle the regions.
    godData1 = nullptr;
    godData2 = nullptr;
    territorialBattle = false;
    chronicalBattle = false;
    BattleFieldLink::ForceMoveToBattlingCenter(*inv);
    if (playerBattle) battleScreenShown = false;
}

void BattleController::ReturnToMainMode() {
    if (gdc == nullptr) return;
    if (gdc->msc != nullptr) {
        gdc->StartMainMode();
        return;
    }
    // No main scene controller (tools, tests): the mode comes back on the same schedule.
    GameDataController* g = gdc;
    Invoke([g] { g->currentGameMode = GAME_MODE::MAIN; }, kSwitchToBattleModeSecs);
}

// Makes the outcome final. The regions are subtracted and merged first, because the yearly table
// and both gods' amounts, origins and titles are worked out from the result. Only then is battling
// cleared.
void BattleController::OnButtonBattleResultOK() {
    GodData* inv = invadingGD;
    GodData* invd = invadedGD;
    if (inv == nullptr || invd == nullptr) return;
    BattleFieldLink::SubtractAndMergeBattleRegions(*inv, *invd);
    if (gdc && gdc->ctc) gdc->ctc->UpdateOccupyingGodByYear();
    for (GodData* gd : {inv, invd}) {
        gd->UpdateRegionAmount();
        gd->UpdateOriginRegion();
        gd->CalculateTitleAndBonusParameters();
    }
    battling = false;
    if (gdc) gdc->HideBattlingIcon();
}

// Asks the player's scene events when there are any. Otherwise the game has ended if the player is
// dead or if at most one god is still alive, the player included. With no player it has not ended.
bool BattleController::CheckGameEnded() {
    GodData* player = PlayerGodData();
    if (player == nullptr) return false;
    // The main scene's own answer: the last rival gone with blank years left is not an end.
    if (player->sceneEvents)
        return player->sceneEvents->CheckGameClearedGameOver() ||
               player->commandInProgress == COMMAND::DEAD;
    if (player->commandInProgress == COMMAND::DEAD) return true;
    int32_t live = 0;
    if (gdc)
        for (GodData* gd : gdc->GetGodDataList()) live += gd->commandInProgress != COMMAND::DEAD;
    return live <= 1;
}

}  // namespace talvenor::game
