/*
 * Runs first-time hints from request to removal. CheckAndOpen turns away a hint that was shown or
 * is live, and otherwise notes it in pending_ and starts OpenRoutine, which builds the hint, moves
 * it to live_, waits and calls its Open. The hint picks its own text and frames; its Close records
 * it as shown and, after a delay, takes it out of live_ through HintGone. tutorialShowing must
 * stay true while either list has an entry, so code that removes entries works it out again from
 * both.
 */
#include "game/ui/TutorialsController.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/SoundEffectsController.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

using engine::Log;

namespace {

bool Contains(const std::vector<TUTORIAL>& list, TUTORIAL t) {
    return std::find(list.begin(), list.end(), t) != list.end();
}

void Erase(std::vector<TUTORIAL>& list, TUTORIAL t) {
    list.erase(std::remove(list.begin(), list.end(), t), list.end());
}

}  // namespace

// The tests run from the best rank down, so each needs only its upper limit: rank 12 fails the
// test for 11 and gets band 4. Rank 22 is band 5 in Japanese and band 6 in English.
int32_t WelcomeAssessmentBand(int32_t rank, bool japanese) {
    if (rank <= 1) return 1;
    if (rank == 2) return 2;
    if (rank <= 11) return 3;
    if (rank <= 17) return 4;
    if (rank <= (japanese ? 22 : 21)) return 5;
    return 6;
}

std::string WelcomeMessage(const std::string& name, int32_t liveGods, int32_t rank, bool japanese) {
    const std::string assessment =
        FixedText(fmt::format("help.welcome.band{}", WelcomeAssessmentBand(rank, japanese)))
            .In(japanese);
    return FormatText("help.welcome.message", japanese, name, liveGods, rank, assessment);
}

// ---------------------------------------------------------------------------------------------
// TutorialsController

void TutorialsController::Start() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
    // The first controller to register stays; a later one does not replace it.
    if (gdc && !gdc->tutorialsCtr) gdc->tutorialsCtr = this;
}

bool TutorialsController::Shown(TUTORIAL t) const {
    return gdc && Contains(gdc->tutorialsShownList, t);
}

// Both lists are needed: a hint is in pending_ until its routine has built it and in live_ from
// then until HintGone. A closed hint therefore still counts as live during its destroy delay.
bool TutorialsController::Live(TUTORIAL t) const {
    if (Contains(pending_, t)) return true;
    return std::any_of(live_.begin(), live_.end(),
                       [t](const TutorialMsgBoxController* h) { return h->tutorialID == t; });
}

bool TutorialsController::CheckAndOpen(TUTORIAL t, float wait_sec) {
    if (Shown(t)) {
        Log::Info("Tutorial " + ToName(t) + " already shown. Not showing.");
        return false;
    }
    // Asked again before the first one closed (main mode begins twice, a second search): one
    // hint is enough.
    if (Live(t)) {
        Log::Info("Tutorial " + ToName(t) + " already showing. Not showing again.");
        return false;
    }
    // Both are set before the routine starts, because OpenRoutine takes t out of pending_ and may
    // clear the flag. Set afterwards, they could outlast a hint that was skipped at once.
    pending_.push_back(t);
    tutorialShowing = true;
    StartRoutine(OpenRoutine(t, wait_sec));
    return true;
}

float TutorialsController::DelayOf(TUTORIAL t) {
    switch (t) {
        case TUTORIAL::WELCOME:
            return 1.5f;
        case TUTORIAL::CHRN_TABLE:
        case TUTORIAL::SWORD:
        case TUTORIAL::ENH_STONE:
            return 0.3f;
        default:
            return 0;
    }
}

bool TutorialsController::Offer(TUTORIAL t) {
    return CheckAndOpen(t, DelayOf(t));
}

// A top or bottom layer that is not set falls back to the middle one, so a hint's position setting
// alone never leaves it without a parent.
engine::Node* TutorialsController::LayerOf(TUTORIAL_POS pos) const {
    switch (pos) {
        case TUTORIAL_POS::TOP:
            return topLayer ? topLayer : middleLayer;
        case TUTORIAL_POS::BOTTOM:
            return bottomLayer ? bottomLayer : middleLayer;
        default:
            return middleLayer;
    }
}

engine::Routine TutorialsController::OpenRoutine(TUTORIAL t, float wait_sec) {
    int found = -1;
    // Stops at the end of the shorter list, so an entry without a partner is ignored. The loop
    // runs on after a match, so the last of several equal entries wins.
    for (size_t i = 0; i < tutorialList.size() && i < templateList.size(); ++i)
        if (tutorialList[i] == t) found = static_cast<int>(i);
    engine::Node* hintNode = nullptr;
    // The hint is first built under the middle layer, since its wanted position is known only once
    // its controller exists. Without a middle layer no hint is built.
    if (found >= 0 && middleLayer)
        hintNode = scene()->Instantiate(templateList[static_cast<size_t>(found)], middleLayer);
    auto* hint = hintNode ? hintNode->GetBehaviour<TutorialMsgBoxController>() : nullptr;
    // Taken out before the check below, so a hint that cannot be made does not stay pending and
    // hold tutorialShowing true.
    Erase(pending_, t);
    if (!hint) {
        if (hintNode) scene()->Destroy(hintNode);
        Log::Info("No hint page for tutorial " + ToName(t) + ". Skipped.");
        tutorialShowing = !live_.empty() || !pending_.empty();
        co_return;
    }
    hint->tutorialID = t;
    hint->tutorialsCtr = this;
    if (engine::Node* layer = LayerOf(hint->tutorialPos); layer != middleLayer)
        hintNode->SetParent(layer);
    // Set after the possible change of parent, so scale and position are relative to the final
    // layer.
    hintNode->localScale = {1, 1};
    hintNode->localPosition = {0, 0, 0};
    t_mbc = hint;
    // Entered before the wait, so a second request during the delay finds the hint live and is
    // refused.
    live_.push_back(hint);
    tutorialShowing = true;
    if (wait_sec > 0) co_await engine::WaitSeconds(wait_sec);
    // The hint may have been closed from outside while it waited (a scene change).
    if (std::find(live_.begin(), live_.end(), hint) == live_.end()) co_return;
    Log::Info("Tutorial " + ToName(t) + " opened");
    hint->Open();
    if (t == TUTORIAL::WELCOME) Invoke([this] { AutoSaveInvoke(); }, kWelcomeSaveSecs);
}

void TutorialsController::HintGone(TutorialMsgBoxController* hint) {
    live_.erase(std::remove(live_.begin(), live_.end(), hint), live_.end());
    // The newest remaining hint takes over as t_mbc. If the table hint was opened while the
    // welcome was closing, it is still in live_ here and keeps tutorialShowing true.
    if (t_mbc == hint) t_mbc = live_.empty() ? nullptr : live_.back();
    tutorialShowing = !live_.empty() || !pending_.empty();
}

void TutorialsController::AddToShownList(TUTORIAL t) {
    // The check keeps each hint in the list at most once, however often it is added.
    if (gdc && !Contains(gdc->tutorialsShownList, t)) gdc->tutorialsShownList.push_back(t);
}

void TutorialsController::RemoveFromShownList(TUTORIAL t) {
    if (gdc) Erase(gdc->tutorialsShownList, t);
}

void ResetAllTutorials(GameDataController& gdc) {
    Log::Info("All tutorials reset");
    gdc.tutorialsShownList.clear();
}

void TutorialsController::ResetAllTutorials() {
    if (gdc) game::ResetAllTutorials(*gdc);
}

void TutorialsController::AutoSaveInvoke() {
    // The scene's own save takes precedence; the direct save is used only without it, and then
    // only when the game data reports that saving is possible now.
    if (autoSave) {
        autoSave();
        return;
    }
    if (gdc && gdc->SafeToSaveGame()) gdc->SaveGameData();
}

bool TutorialsController::CheckAndShowNextTutorialUponBattleCommand() {
    const TUTORIAL t = tutorialUponNextBattleCommand;
    // Only these three hints are served here; another value stays in the field untouched. A served
    // value is cleared even if CheckAndOpen then refuses it as already shown.
    if (t != TUTORIAL::BATTLE_OCCUPY && t != TUTORIAL::BATTLE_DID_OCCUPY &&
        t != TUTORIAL::BATTLE_OCCUPIED)
        return false;
    // Offered once: the next command is free for the hints of its own moment.
    tutorialUponNextBattleCommand = TUTORIAL::NONE;
    return CheckAndOpen(t, 0);
}

// ---------------------------------------------------------------------------------------------
// TutorialMsgBoxController

void TutorialMsgBoxController::Open() {
    if (playNotificationSound)
        if (auto* sfx = scene()->FindBehaviour<SoundEffectsController>())
            sfx->PlayHeavenlyVoiceSound();
    // Must come before ShowFrame runs, as it may set the showFrame flags that ShowFrame reads half
    // a second later.
    SetTutorialTextAndFrame(tutorialID);
    HideFrames();
    if (mbc) mbc->Open();
    Invoke([this] { ShowFrame(); }, kFrameSecs);
}

void TutorialMsgBoxController::ShowFrame() {
    // Close can come within the half second before the frames are due; without this check they
    // would appear on a hint that is going away.
    if (closed) return;
    if (frameObj && showFrame1) frameObj->SetActive(true);
    if (frameObj2 && showFrame2) frameObj2->SetActive(true);
    if (frameObj3 && showFrame3) frameObj3->SetActive(true);
}

void TutorialMsgBoxController::HideFrames() {
    for (engine::Node* f : {frameObj, frameObj2, frameObj3})
        if (f) f->SetActive(false);
}

// The closed flag makes a second call do nothing, so the sound, the follow-up hint and the removal
// happen once. The hint stays in live_ until the delayed step, which keeps tutorialShowing true
// while the dialog closes.
void TutorialMsgBoxController::Close() {
    if (closed) return;
    closed = true;
    GameDataController* gdc = tutorialsCtr ? tutorialsCtr->gdc : nullptr;
    if (tutorialsCtr) tutorialsCtr->AddToShownList(tutorialID);
    HideFrames();
    if (gdc) gdc->PlayCancelSound();
    if (mbc) mbc->Close();
    if (tutorialID == TUTORIAL::WELCOME && tutorialsCtr)
        tutorialsCtr->CheckAndOpen(TUTORIAL::CHRN_TABLE, kTableHintSecs);
    // The hint goes itself; the one opened after it (the table hint) stays.
    Invoke(
        [this] {
            // Leaves the controller's list before the node is destroyed, so live_ and t_mbc do not
            // keep a pointer to a hint that is gone.
            if (tutorialsCtr) tutorialsCtr->HintGone(this);
            scene()->Destroy(node());
        },
        kDestroySecs);
}

// Only the welcome gets its text here, and only battle hints have their frames chosen; the others
// keep what they were set up with. A hook that is not set counts as an empty name or zero.
void TutorialMsgBoxController::SetTutorialTextAndFrame(TUTORIAL t) {
    TutorialsController* tc = tutorialsCtr;
    const bool ja = mbc ? mbc->InJapanese() : false;
    switch (t) {
        case TUTORIAL::WELCOME: {
            const std::string name = tc && tc->playerGodName ? tc->playerGodName() : "";
            const int32_t count = tc && tc->liveGodCount ? tc->liveGodCount() : 0;
            const int32_t rank = tc && tc->playerRegionRank ? tc->playerRegionRank() : 0;
            if (mbc) mbc->SetMessageText(WelcomeMessage(name, count, rank, ja));
            break;
        }
        case TUTORIAL::BATTLE_ATTACK:
        case TUTORIAL::BATTLE_OCCUPY:
        case TUTORIAL::BATTLE_RETREAT:
        case TUTORIAL::BATTLE_DID_OCCUPY:
        case TUTORIAL::BATTLE_OCCUPIED: {
            // Without the hook the player counts as the first side. For a player on that side,
            // BATTLE_ATTACK gives left = true and frame 1, while BATTLE_OCCUPIED gives left =
            // false and frame 2.
            const bool first = !(tc && tc->playerIsFirstGod) || tc->playerIsFirstGod();
            // The occupied hint points at the enemy, the others at the player's own side.
            const bool left = t == TUTORIAL::BATTLE_OCCUPIED ? !first : first;
            showFrame1 = left;
            showFrame2 = !left;
            break;
        }
        default:
            break;
    }
}

}  // namespace talvenor::game
