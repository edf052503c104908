/*
 * Runs the difficulty dialog from opening to the start of the new game. OpenInvoke resets the
 * dialog, Choose records a level and reveals the start button, and OnButtonStart deals the game
 * and hands over to the StartGame routine, which closes the box and changes the screen between two
 * fades. The flag starting_ locks the level, start and back buttons from the moment the game is
 * dealt.
 */
#include "game/flow/ChooseGameLevelMsgBoxController.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/IAudio.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/flow/NewGameSetup.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/TutorialsController.h"
#include "game/world/GameDataController.h"
#include "game/world/InterSceneParameters.h"
#include "game/world/ScreenFader.h"

namespace talvenor::game {

using engine::Log;

void ChooseGameLevelMsgBoxController::Open(float wait_sec) {
    Invoke([this] { OpenInvoke(); }, wait_sec);
}

void ChooseGameLevelMsgBoxController::OpenInvoke() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
    // The lock is released only here, so after a start the dialog stays dead until it is opened
    // again.
    starting_ = false;
    // The tutorial is offered as on when no tutorial has been shown yet, and as off otherwise or
    // without game data.
    if (toggleTutorial) toggleTutorial->SetIsOn(gdc && gdc->tutorialsShownList.empty(), false);
    gameLevel = GAME_LEVEL::NONE;
    if (buttonStart) buttonStart->node()->SetActive(false);
    for (engine::Button* b : {buttonEasy, buttonNormal, buttonHard}) {
        if (!b) continue;
        b->interactable = true;
        b->forceHighlight = false;
    }
    const bool ngp = gdc && gdc->isp && gdc->isp->newGamePlus;
    // A new game plus offers no way back, so the button is hidden.
    if (buttonBack) buttonBack->node()->SetActive(!ngp);
    if (mbc) mbc->InstantOpen();
    if (onOpened) onOpened();
}

void ChooseGameLevelMsgBoxController::SetTitleText(const std::string& strJP,
                                                   const std::string& strEN) {
    if (mbc) mbc->setTitleText(strJP, strEN);
}

void ChooseGameLevelMsgBoxController::SetMessageText(const std::string& strJP,
                                                     const std::string& strEN) {
    if (mbc) mbc->setMessageText(strJP, strEN);
}

// The player may change the level freely until the start. Each choice is written to the game data
// at once, not on start, and moves the forced highlight to the chosen button.
void ChooseGameLevelMsgBoxController::Choose(GAME_LEVEL level) {
    if (starting_) return;
    if (gdc) gdc->PlayOKSound();
    gameLevel = level;
    if (gdc) gdc->gameLevel = level;
    const std::pair<engine::Button*, GAME_LEVEL> buttons[] = {{buttonEasy, GAME_LEVEL::EASY},
                                                              {buttonNormal, GAME_LEVEL::NORMAL},
                                                              {buttonHard, GAME_LEVEL::HARD}};
    for (const auto& [b, l] : buttons)
        if (b) b->forceHighlight = l == level;
    if (buttonStart) buttonStart->node()->SetActive(true);
}

void ChooseGameLevelMsgBoxController::OnButtonEasy() {
    Choose(GAME_LEVEL::EASY);
}
void ChooseGameLevelMsgBoxController::OnButtonNormal() {
    Choose(GAME_LEVEL::NORMAL);
}
void ChooseGameLevelMsgBoxController::OnButtonHard() {
    Choose(GAME_LEVEL::HARD);
}

void ChooseGameLevelMsgBoxController::OnButtonStart() {
    // A second tap during the fades must not deal the game (grades, gold) a second time.
    if (starting_ || gameLevel == GAME_LEVEL::NONE || !gdc) return;
    engine::IRandom* random = runtime().Get<engine::IRandom>();
    if (!random) return;
    if (toggleTutorial && toggleTutorial->isOn()) ResetAllTutorials(*gdc);
    NewGameSetup setup(*gdc, *random);
    // The lock is set only after the setup succeeds, so a failed one leaves the dialog usable for
    // another try.
    if (!setup.InitializeGame()) return;
    starting_ = true;
    if (auto* audio = runtime().Get<engine::IAudio>()) audio->PlaySound("sfx/GAME_START");
    gdc->secsUntilNewGodAppearance = kFirstNewGodCheckSecs;
    auto& shown = gdc->tutorialsShownList;
    // Taking WELCOME off the shown list makes it count as not yet shown in the new game, whatever
    // the toggle says.
    shown.erase(std::remove(shown.begin(), shown.end(), TUTORIAL::WELCOME), shown.end());
    StartRoutine(StartGame());
}

// The first wait lets the screen go black before beforeMainMode swaps what is on it; the second
// keeps it covered a little longer. The fade in begins 2.5 seconds after the start.
engine::Routine ChooseGameLevelMsgBoxController::StartGame() {
    if (mbc) mbc->Close();
    if (onStartRoutineBegins) onStartRoutineBegins();
    if (gdc && gdc->fader) gdc->fader->FadeOut(0.75f);
    co_await engine::WaitSeconds(1.25);
    if (beforeMainMode) beforeMainMode();
    // Cleared after beforeMainMode, so that the callback can still tell a new game plus from a
    // plain one.
    if (gdc && gdc->isp) gdc->isp->newGamePlus = false;
    co_await engine::WaitSeconds(1.25);
    if (gdc && gdc->fader) gdc->fader->FadeIn(0.75f);
}

void ChooseGameLevelMsgBoxController::OnButtonBack() {
    if (starting_) return;
    if (gdc) gdc->PlayCancelSound();
    Close();
    if (onBack) onBack();
}

// Goes through the button's handler, so the lock, the sound and onBack apply here too.
void ChooseGameLevelMsgBoxController::Back() {
    OnButtonBack();
}

// Closes the box and nothing more: a StartGame under way carries on, and the chosen level is kept.
void ChooseGameLevelMsgBoxController::Close() {
    if (mbc) mbc->Close();
}

}  // namespace talvenor::game
