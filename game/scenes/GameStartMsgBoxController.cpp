/*
 * Runs the start dialog. Before each opening Refresh looks at the last automatic save and settles
 * what the resume button says and does. OnButtonRecoverGame follows that result to a New Game Plus
 * offer, a new game or a real resume, which is checked first and then loaded in a routine. busy_
 * blocks a second choice while one is under way; it is cleared by Refresh or by a load that fails.
 */
#include "game/scenes/GameStartMsgBoxController.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/IDeviceStore.h"
#include "engine/ui/Button.h"
#include "game/flow/LoadCharacterMsgBoxController.h"
#include "game/gods/GodData.h"
#include "game/persistence/SavedGameCheck.h"
#include "game/scenes/SelectModeController.h"
#include "game/ui/MessageBoxController.h"
#include "game/world/GameDataController.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

namespace {
// Does nothing for a null node or one whose shape is not text.
void SetText(engine::Node* n, const std::string& s) {
    if (auto* t = n ? n->ShapeAs<engine::TextShape>() : nullptr) t->text = s;
}
}  // namespace

void GameStartMsgBoxController::Refresh() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
    busy_ = false;
    // Without world data this is NONE, which ends the next test before gdc is used.
    const GOD last = gdc ? gdc->lastAutoSavedGod : GOD::NONE;
    recoverDataExists = last != GOD::NONE && gdc->SavedDataExists(last);
    const bool ja = gdc && gdc->inJapanese;
    std::string label = FixedText("scenes.resume").In(ja);
    if (recoverDataExists) {
        const GodData* gd = gdc->GetGodData(last);
        std::string name = gd ? (ja ? gd->nameJapanese : gd->nameEnglish) : ToName(last);
        // A created god is known by the name the player gave it, kept in its own save.
        if (last == GOD::NEWGOD_1)
            if (auto* store = runtime().Get<engine::IDeviceStore>()) {
                const SavedGodSummary s = SavedGodSummary::Read(*store, last, ja);
                // Replaces the name only when the save holds one in the current language.
                if (const auto& stored = ja ? s.nameJapanese : s.nameEnglish) name = *stored;
            }
        lastGodName_ = name;
        engine::IDeviceStore* store = runtime().Get<engine::IDeviceStore>();
        lastGameEnd =
            store ? SavedGameEnd(*store, GameDataController::GetSavedDataFileName(last), last)
                  : COMMAND::NONE;
        // A won or lost game has nothing left to play: the button offers what can follow it.
        if (lastGameEnd == COMMAND::CLEARED)
            label = FormatText("ending.resume.newGamePlus", ja, name);
        else if (lastGameEnd == COMMAND::DEAD)
            label = FormatText("ending.resume.newGame", ja, name);
        else
            label += FormatText("scenes.resume.god", ja, name);
    } else {
        lastGameEnd = COMMAND::NONE;
    }
    SetText(recoverLabel, label);
    if (buttonHoverRecoverGame) {
        buttonHoverRecoverGame->interactable = recoverDataExists;
        buttonHoverRecoverGame->forceHighlight = false;
    }
    // Nothing sets the load flag, so its button (which could only play the cancel sound) is
    // not shown.
    if (buttonLoad) buttonLoad->node()->SetActive(saveDataExists);
}

// The label and busy_ are refreshed at the call, not after the wait, so a save written during
// wait_sec does not show.
void GameStartMsgBoxController::Open(float wait_sec) {
    Refresh();
    Invoke(
        [this] {
            if (mbc) mbc->Open();
        },
        wait_sec);
}

void GameStartMsgBoxController::Close() {
    if (mbc) mbc->Close();
}

void GameStartMsgBoxController::InstantOpen() {
    Refresh();
    if (mbc) mbc->InstantOpen();
}

void GameStartMsgBoxController::InstantClose() {
    if (mbc) mbc->InstantClose();
}

void GameStartMsgBoxController::OnButtonNewGame() {
    if (busy_ || !gdc || !smc) return;
    busy_ = true;
    gdc->PlayNotificationSound();
    Close();
    gdc->FadeOut(0);
    smc->ShowSelectChoices(0.4f);
    gdc->FadeIn(0.5f);
}

// Unlike OnButtonNewGame this leaves the dialog open, and the chooser is drawn over it.
void GameStartMsgBoxController::OnButtonChooseGod() {
    if (busy_ || !gdc || !smc) return;
    busy_ = true;
    gdc->PlayNotificationSound();
    gdc->FadeOut(0);
    smc->ShowSelectChoices(0.4f);
    gdc->FadeIn(0.4f);
}

void GameStartMsgBoxController::OnButtonRecoverGame() {
    if (busy_ || !gdc) return;
    if (!recoverDataExists) {
        gdc->PlayCancelSound();
        return;
    }
    // busy_ stays false here, so the dialog can still be used if the offer is declined. With no
    // hook set, a won game falls through to a new game, as a lost one does.
    if (lastGameEnd == COMMAND::CLEARED && offerNewGamePlus) {
        offerNewGamePlus(gdc->lastAutoSavedGod, lastGodName_);
        return;
    }
    if (lastGameEnd == COMMAND::CLEARED || lastGameEnd == COMMAND::DEAD) {
        OnButtonNewGame();
        return;
    }
    // Checked whole before anything changes, as a slot load is.
    if (auto* store = runtime().Get<engine::IDeviceStore>()) {
        const GOD last = gdc->lastAutoSavedGod;
        // An empty string means the save can be loaded. Without a store this check is skipped and
        // the result of the load alone decides.
        const std::string problem =
            SavedGameProblem(*store, GameDataController::GetSavedDataFileName(last), *gdc, last);
        if (!problem.empty()) {
            engine::Log::Error("Game not resumed: " + problem);
            gdc->PlayCancelSound();
            if (resumeRefused) resumeRefused(problem);
            return;
        }
    }
    busy_ = true;
    gdc->ShowLoadingText();
    gdc->PlayNotificationSound();
    StartRoutine(RecoverRoutine());
}

engine::Routine GameStartMsgBoxController::RecoverRoutine() {
    // Puts the load after the click has been handled, when the loading text and the sound have
    // already been started.
    co_await engine::NextFixedStep();
    std::string problem;
    const bool loaded = gdc->RecoverLastGameData(&problem);
    if (loaded) InstantClose();
    gdc->HideLoadingText();
    // A failed load leaves the dialog open and frees its buttons. After a success busy_ stays set
    // until the next Refresh.
    if (!loaded) {
        busy_ = false;
        if (resumeRefused) resumeRefused(problem);
    }
}

void GameStartMsgBoxController::OnButtonLoadGame() {
    if (!gdc) return;
    if (!saveDataExists) {
        gdc->PlayCancelSound();
        return;
    }
    gdc->PlayOKSound();
    if (openLoadDialog) openLoadDialog();
}

// Goes back through Open, so the last save is looked at again and busy_ is cleared.
void GameStartMsgBoxController::OnButtonBack() {
    if (!gdc) return;
    gdc->FadeOut(0);
    Open(0.5f);
    gdc->FadeIn(0.5f);
}

}  // namespace talvenor::game
