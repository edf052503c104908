/*
 * Carries the player's taps through a fixed chain: a command button checks whether the command is
 * possible, a box picks the gold where one is needed, a dialog asks, and the OK handler passes the
 * job to the commands functions. What ties the handlers together is commandInProgress on the
 * player's god, since Update shows the command buttons while it is NONE and hides them otherwise.
 * Chosen amounts wait in fields between the steps, so an OK handler relies on the step before it.
 * Scene changes and the switch to main mode are delayed calls that run after their caller has
 * returned.
 */
#include "game/mainscene/MainSceneController.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/flow/ConfirmNewGamePlusMsgBoxController.h"
#include "game/flow/NewGameSetup.h"
#include "game/gods/GodCommands.h"
#include "game/gods/GodData.h"
#include "game/gods/NewGodFounding.h"
#include "game/items/SwordCommands.h"
#include "game/mainscene/ChooseAndProceedBoxController.h"
#include "game/mainscene/CommandButtonBackController.h"
#include "game/mainscene/CommandButtonsController.h"
#include "game/mainscene/CommandProgressBarController.h"
#include "game/mainscene/MainCommandButtonsEnableDisable.h"
#include "game/mainscene/NewGodAppearanceMsgBoxController.h"
#include "game/mainscene/OthersBoxController.h"
#include "game/mainscene/SearchResultController.h"
#include "game/mainscene/TopBottomMessageWindowController.h"
#include "game/mainscene/TopParameterBoxController.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxesController.h"
#include "game/ui/SoundEffectsController.h"
#include "game/world/BattleFlow.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/GameDataController.h"
#include "game/world/InterSceneParameters.h"
#include "game/world/ItemData.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"
#include "game/world/SlidingButton.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

using engine::Log;

// ---------------------------------------------------------------------------------------------
// Scene

void MainSceneController::Start() {
    // Runs before the early return below, so the UI is switched on even when no game data
    // controller is found.
    for (engine::Node* n : UIObjects)
        if (n) n->SetActive(true);
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
    if (!gdc) return;
    gdc->msc = this;
    // The table has to be settled first, because the expandable region is taken from it. Links
    // that were already set are kept.
    if (!chronologyTableCtr) chronologyTableCtr = gdc->ctc;
    if (chronologyTableCtr && !expandableORC) expandableORC = chronologyTableCtr->orcExpandable;
    if (!mBoxesCtr) mBoxesCtr = scene()->FindBehaviour<MessageBoxesController>();
}

// A non-null result also proves that gdc is set, which is why handlers that have checked P() use
// gdc without testing it again.
GodData* MainSceneController::P() const {
    return gdc ? gdc->playerGodData : nullptr;
}

void MainSceneController::Update(float dt) {
    // Outside main mode neither the founding countdown nor the refresh of the buttons runs.
    if (!gdc || gdc->currentGameMode != GAME_MODE::MAIN) return;
    GodData* p = P();
    if (!p) return;
    // Carries out a stop that OnButtonStopResting had to put off. Both battle controllers must be
    // idle, and a missing one counts as idle.
    if (stopRestingPending_ && !(gdc->playerBC && gdc->playerBC->battling) &&
        !(gdc->nonPlayerBC && gdc->nonPlayerBC->battling)) {
        // Cleared even if the god is no longer resting, so that an old request cannot cut short a
        // later rest.
        stopRestingPending_ = false;
        if (p->commandInProgress == COMMAND::REST) {
            ShowCommandButtons();
            p->commandInProgress = COMMAND::NONE;
            SaveGame();
        }
    }
    // This founding object lives for one frame, so whatever the countdown remembers must be kept
    // outside it. It gets no initializer because the god is made by the callback, and
    // CheckAndCreateNewGod builds its own founding with a real one.
    if (auto* random = runtime().Get<engine::IRandom>()) {
        NewGodFounding founding(*gdc, *random, nullptr);
        if (GodData* created = founding.CountDown(dt, [this] { return CheckAndCreateNewGod(); }))
            if (newGodAppearanceMBC) newGodAppearanceMBC->Open(created);
    }
    // Repeated each frame, and ShowCommandButtons also refreshes the greying, so a change in what
    // the god can do shows up without any event. A handler that shows or hides the buttons without
    // a matching commandInProgress is overruled on the next frame.
    if (p->commandInProgress != COMMAND::NONE) {
        HideCommandButtons();
    } else {
        ShowCommandButtons();
    }
}

// The back button counts as well, so the answer can stay true while the command buttons are hidden
// and the player is choosing a region or an enemy.
bool MainSceneController::ACommandButtonIsShowing() const {
    return (commandButtonsCtr && commandButtonsCtr->showing) ||
           (backButtonCtr && backButtonCtr->showing);
}

void MainSceneController::HideCommandButtons() {
    if (commandButtonsCtr) commandButtonsCtr->Hide();
}

// The greying is brought up to date before the buttons are shown, so they do not appear with an
// old state.
void MainSceneController::ShowCommandButtons() {
    if (mainCommandButtonsEnableDisable) mainCommandButtonsEnableDisable->UpdateButtonStatus();
    if (commandButtonsCtr) commandButtonsCtr->Show();
}

void MainSceneController::SetProgressText(const std::string& jp, const std::string& en) {
    if (commandProgressBarCtr) commandProgressBarCtr->SetCommandText(jp, en);
}

// A missing dialog or a dialog without the toggle reads as off, so the command then runs at normal
// speed.
bool MainSceneController::SpeedToggleOn(const MessageBoxController* mb) {
    return mb && mb->toggleEnhanceCommandSpeed && mb->toggleEnhanceCommandSpeed->isOn();
}

void MainSceneController::OpenMessageBox(const std::string& titleJPN, const std::string& titleENG,
                                         const std::string& msgJPN, const std::string& msgENG) {
    if (mbNormal) mbNormal->Open(titleJPN, titleENG, msgJPN, msgENG);
}

void MainSceneController::SaveGame() {
    if (saveGameData) {
        saveGameData();
        return;
    }
    if (gdc) gdc->SaveGameData();
}

// The name is captured by copy because the lambda runs 0.4 seconds later, when the caller's string
// may be gone. Both callers start a fade-out just before. A name the runtime does not know is
// logged and the current scene stays.
void MainSceneController::LoadSceneLater(const std::string& name) {
    Invoke(
        [this, name] {
            if (loadScene)
                loadScene(name);
            else if (runtime().HasScene(name))
                runtime().LoadScene(name);
            else
                Log::Error(fmt::format("No scene named {} to load", name));
        },
        kSceneLoadSecs);
}

// ---------------------------------------------------------------------------------------------
// Main mode

void MainSceneController::StartMainMode() {
    if (mBoxesCtr) mBoxesCtr->CloseAllMessageBoxes();
    if (GodData* p = P()) p->UpdateSwordAmount();
    if (gdc) gdc->FadeOut();
    // Only scheduled here, so FadeIn below is called first and the switch follows 1.25 seconds
    // later, inside the 1.5 seconds handed to FadeIn.
    Invoke([this] { SwitchToMainMode(); }, kSwitchToMainModeSecs);
    if (gdc) gdc->FadeIn(kFadeInSecs);
}

void MainSceneController::SwitchToMainMode() {
    if (!gdc) return;
    GodData* p = P();
    // A dead god gets no main music, but the rest of the switch still takes place.
    if (p && p->commandInProgress != COMMAND::DEAD) gdc->PlayMainBGM();
    gdc->BattleBlinkOff();
    if (p) p->ForceMoveToCenter();
    // The order runs from source to result: first who holds the table, then each god's counts,
    // origin and title, and last the parameter box that displays them. Moving a step up would let
    // it work from old figures.
    if (chronologyTableCtr) chronologyTableCtr->UpdateOccupyingGodByYear();
    for (GodData* gd : gdc->GetGodDataList()) {
        gd->UpdateRegionAmount();
        gd->UpdateOriginRegion();
        gd->CalculateTitleAndBonusParameters();
    }
    if (topParameterBoxCtr) topParameterBoxCtr->Initialize();
    // A battle the player started leaves the god in its after-battle command, which the bar
    // names; otherwise the bar would still read the command before the battle.
    if (p && p->commandInProgress == COMMAND::AFTER_BATTLE && gdc->playerBC)
        if (const std::string t = gdc->playerBC->CommandProgressText(); !t.empty())
            SetProgressText(t, t);
    // Set after the refresh above, because Update and CheckGameClearedGameOverResult do nothing
    // until the mode is MAIN.
    gdc->currentGameMode = GAME_MODE::MAIN;
    // The hint keeps its own delay; once shown it never opens again until a new game.
    if (offerTutorial) offerTutorial(TUTORIAL::WELCOME);
}

// ---------------------------------------------------------------------------------------------
// Scene events from the gods' tick

void MainSceneController::ShowSearchResult(GodData&, ItemData* item) {
    // The god is not needed: the result dialog depends on the item alone, and a null item means
    // that nothing was found.
    ShowSearchResult(item);
}

void MainSceneController::OnPlayerTurnEnd(GodData&, COMMAND finished) {
    // A search is left out because ShowSearchResult plays its own sound for success or failure; a
    // finished rest stays silent.
    if (finished != COMMAND::REST && finished != COMMAND::SEARCH && gdc)
        gdc->PlayNotificationSound();
    if (offerTutorial) {
        if (finished == COMMAND::DEVELOP) offerTutorial(TUTORIAL::DEVELOP_DONE);
        if (finished == COMMAND::INCREASE_HEART) offerTutorial(TUTORIAL::HEART_ICR_DONE);
    }
    if (topBottomMessageWindowCtr) topBottomMessageWindowCtr->SetTextChooseCommand();
    // No save here: the god saves right after this, once the turn end has settled everything.
}

void MainSceneController::OnAutoSaveFailed() {
    // In(true) gives the Japanese text and In(false) the English one, matching the order of
    // OpenMessageBox's parameters.
    const BilingualText& title = FixedText("mainscene.autoSaveFailed.title");
    const BilingualText& message = FixedText("mainscene.autoSaveFailed.message");
    OpenMessageBox(title.In(true), title.In(false), message.In(true), message.In(false));
}

void MainSceneController::ForceMoveTo(engine::Vec2 pos) {
    if (forceMoveTo) forceMoveTo(pos);
}

// ---------------------------------------------------------------------------------------------
// Develop

void MainSceneController::OnButtonDevelop() {
    GodData* p = P();
    if (!p) return;
    // Quoted without an amount, so this asks only whether developing is possible at all;
    // OnButtonDevelopProceed quotes the amount picked. Any refusal other than missing gold is
    // answered with the message about the economy.
    if (const commands::Quote q = commands::QuoteDevelop(*p); !q.ok()) {
        gdc->PlayCancelSound();
        if (q.refusal == commands::Refusal::NOT_ENOUGH_GOLD)
            OpenMessageBox(FixedText("mainscene.notEnoughGold").ja,
                           FixedText("mainscene.notEnoughGold").en,
                           FixedText("mainscene.youNeedAtLeast50").ja,
                           FixedText("mainscene.youNeedAtLeast50").en);
        else
            OpenMessageBox(FixedText("mainscene.unableToDevelop").ja,
                           FixedText("mainscene.unableToDevelop").en,
                           FixedText("mainscene.theEconomyIsAtIts").ja,
                           FixedText("mainscene.theEconomyIsAtIts").en);
        return;
    }
    gdc->PlayOKSound();
    if (chooseBoxDevelop) chooseBoxDevelop->Open();
}

void MainSceneController::OnButtonDevelopProceed() {
    GodData* p = P();
    if (!p || !chooseBoxDevelop) return;
    gdc->PlayOKSound();
    // Kept in a field because the choose box is closed before the player confirms, and OnDevelopOK
    // needs the amount then.
    developChosenAmount = chooseBoxDevelop->chosenAmount;
    // The first quote did not know the amount, so it is asked again here. On a refusal the box
    // stays open and no question appears, which leaves the player free to pick another amount.
    const commands::Quote q = commands::QuoteDevelop(*p, developChosenAmount);
    if (!q.ok()) return;
    const int32_t g = q.gold;
    const int32_t a = q.gain;
    chooseBoxDevelop->Close();
    if (mbDevelopOK)
        mbDevelopOK->Open(FixedText("mainscene.develop").ja, FixedText("mainscene.develop").en,
                          FormatText("mainscene.develop.ask", true, g, a),
                          FormatText("mainscene.develop.ask", false, g, a));
}

// Runs the command with the amount stored by OnButtonDevelopProceed, not with anything read from
// the dialog. The toggle is read while the dialog is still open.
void MainSceneController::OnDevelopOK() {
    GodData* p = P();
    if (!p) return;
    gdc->PlayOKSound();
    const bool speedUp = SpeedToggleOn(mbDevelopOK);
    if (mbDevelopOK) mbDevelopOK->Close();
    commands::Develop(*p, developChosenAmount, speedUp);
    SetProgressText(FixedText("mainscene.developing").ja, FixedText("mainscene.developing").en);
    // Hides the buttons at once instead of waiting for the next Update, which keeps them hidden
    // while a command is in progress.
    HideCommandButtons();
}

// ---------------------------------------------------------------------------------------------
// Increase heart

void MainSceneController::OnButtonIncreaseHeart() {
    GodData* p = P();
    if (!p) return;
    if (const commands::Quote q = commands::QuoteIncreaseHeart(*p); !q.ok()) {
        gdc->PlayCancelSound();
        // A full heart needs no explanation: the sound says it.
        if (q.refusal == commands::Refusal::NOT_ENOUGH_GOLD)
            OpenMessageBox(FixedText("mainscene.notEnoughGold").ja,
                           FixedText("mainscene.notEnoughGold").en,
                           FixedText("mainscene.youNeedAtLeast502").ja,
                           FixedText("mainscene.youNeedAtLeast502").en);
        return;
    }
    gdc->PlayOKSound();
    if (chooseBoxIncreaseHeart) chooseBoxIncreaseHeart->Open();
}

void MainSceneController::OnButtonIncreaseHeartProceed() {
    GodData* p = P();
    if (!p || !chooseBoxIncreaseHeart) return;
    // Stored before the quote, so a refused amount replaces the previous one too. The confirmation
    // is opened here only after an accepted quote, so the amount it shows is the one
    // OnIncreaseHeartOK uses.
    heartChosenAmount = chooseBoxIncreaseHeart->chosenAmount;
    const commands::Quote q = commands::QuoteIncreaseHeart(*p, heartChosenAmount);
    if (!q.ok()) return;
    const int32_t g = q.gold;
    const int32_t a = q.gain;
    gdc->PlayOKSound();
    chooseBoxIncreaseHeart->Close();
    if (mbHeartIncreaseOK)
        mbHeartIncreaseOK->Open(FixedText("mainscene.increaseHeart").ja,
                                FixedText("mainscene.increaseHeart").en,
                                FormatText("mainscene.increaseHeart.ask", true, g, a),
                                FormatText("mainscene.increaseHeart.ask", false, g, a));
}

void MainSceneController::OnIncreaseHeartOK() {
    GodData* p = P();
    if (!p) return;
    gdc->PlayOKSound();
    const bool speedUp = SpeedToggleOn(mbHeartIncreaseOK);
    if (mbHeartIncreaseOK) mbHeartIncreaseOK->Close();
    commands::IncreaseHeart(*p, heartChosenAmount, speedUp);
    SetProgressText(FixedText("mainscene.increasingHeart").ja,
                    FixedText("mainscene.increasingHeart").en);
    HideCommandButtons();
}

// ---------------------------------------------------------------------------------------------
// Search

void MainSceneController::OnButtonSearch() {
    // Searching takes no amount, so there is no quote and no choose box: the tap leads straight to
    // the confirmation.
    if (!P()) return;
    gdc->PlayOKSound();
    if (mbSearch) mbSearch->Open();
}

void MainSceneController::OnSearchOK() {
    GodData* p = P();
    if (!p) return;
    gdc->PlayOKSound();
    const bool speedUp = SpeedToggleOn(mbSearch);
    if (mbSearch) mbSearch->Close();
    commands::Search(*p, speedUp);
    SetProgressText(FixedText("mainscene.searching").ja, FixedText("mainscene.searching").en);
    HideCommandButtons();
}

void MainSceneController::ShowSearchResult(ItemData* result_item) {
    if (!gdc) return;
    // Wipes the previous search first, so that an empty result does not leave the last find's
    // picture on display.
    if (searchResultCtr) {
        searchResultCtr->ResetAllFoundVariables();
        searchResultCtr->HideAllImages();
    }
    if (!result_item) {
        if (auto* sfx = scene()->FindBehaviour<SoundEffectsController>()) sfx->PlayFailureSound();
        if (mbSearchResult)
            mbSearchResult->Open(FixedText("mainscene.searchResult").ja,
                                 FixedText("mainscene.searchResult").en,
                                 FixedText("mainscene.nothingWasFound").ja,
                                 FixedText("mainscene.nothingWasFound").en);
        return;
    }
    gdc->PlayNotificationSound();
    std::string jp, en;
    switch (result_item->itemType) {
        case ITEM_TYPE::GOLD:
            // A gold item carries its amount in durability: one with durability 120 puts 120 into
            // the text.
            jp = FormatText("mainscene.search.gold", true, result_item->durability);
            en = FormatText("mainscene.search.gold", false, result_item->durability);
            if (searchResultCtr) searchResultCtr->ShowGold();
            break;
        case ITEM_TYPE::ENH_STONE:
            jp = FixedText("mainscene.search.stone").ja;
            en = FixedText("mainscene.search.stone").en;
            if (searchResultCtr) searchResultCtr->ShowStone();
            break;
        case ITEM_TYPE::WEAPON:
            jp = FormatText("mainscene.search.sword", true, result_item->GetName());
            en = FormatText("mainscene.search.sword", false, result_item->GetName());
            if (searchResultCtr) searchResultCtr->ShowSword();
            break;
        case ITEM_TYPE::BOOK:
            jp = FormatText("mainscene.search.book", true, result_item->GetName());
            en = FormatText("mainscene.search.book", false, result_item->GetName());
            if (searchResultCtr) searchResultCtr->ShowSword();
            break;
        // An item type not listed above leaves both texts empty, and the result box still opens
        // with its title.
        default:
            break;
    }
    if (mbSearchResult)
        mbSearchResult->Open(FixedText("mainscene.searchResult").ja,
                             FixedText("mainscene.searchResult").en, jp, en);
}

void MainSceneController::OnSearchResultClosed() {
    // Closed before the tutorial check, so that a hint does not open while the result is still up.
    if (mbSearchResult) mbSearchResult->Close();
    if (searchResultCtr) searchResultCtr->CheckAndOpenTutorialAfterSearch();
}

// ---------------------------------------------------------------------------------------------
// Colonize

void MainSceneController::OpenColonizeChooseBox() {
    GodData* p = P();
    if (!p) return;
    // Only a full table has its own explanation; any other refusal is reported as too little gold.
    if (const commands::Quote q = commands::QuoteColonize(*p); !q.ok()) {
        gdc->PlayCancelSound();
        if (q.refusal == commands::Refusal::TABLE_FULL)
            OpenMessageBox(FixedText("mainscene.unableToColonize").ja,
                           FixedText("mainscene.unableToColonize").en,
                           FixedText("mainscene.thereIsNoHistoricalBlank").ja,
                           FixedText("mainscene.thereIsNoHistoricalBlank").en);
        else
            OpenMessageBox(FixedText("mainscene.notEnoughGold").ja,
                           FixedText("mainscene.notEnoughGold").en,
                           FixedText("mainscene.youNeedAtLeast503").ja,
                           FixedText("mainscene.youNeedAtLeast503").en);
        return;
    }
    if (expandableORC) expandableORC->Initialize();
    gdc->PlayOKSound();
    if (chooseBoxColonize) chooseBoxColonize->Open();
}

void MainSceneController::ColonizeProceedChooseRegion() {
    GodData* p = P();
    if (!p || !chooseBoxColonize || !commands::QuoteColonize(*p).ok()) return;
    gdc->PlayOKSound();
    // The god stays in EXPAND_CHOOSING until OnColonizeOK or the back button ends the choice.
    // Without it the next Update would bring the command buttons back over the region choice.
    p->commandInProgress = COMMAND::EXPAND_CHOOSING;
    if (topBottomMessageWindowCtr) topBottomMessageWindowCtr->SetTextExpandChoose();
    // Read before Close(), which forgets the choice.
    colonizeChosenAmount = chooseBoxColonize->chosenAmount;
    commands::ChooseColonizeGold(*p, colonizeChosenAmount);
    chooseBoxColonize->Close();
    p->CreateOccupiedRegionsToChooseFrom();
    HideCommandButtons();
    if (fixColonizeRegionButtonCtr) fixColonizeRegionButtonCtr->Show();
    if (backButtonCtr) backButtonCtr->Show();
}

void MainSceneController::OpenColonizeBox() {
    GodData* p = P();
    if (!p || !expandableORC || !mbColonize || !gdc) return;
    RegionData* rd = expandableORC->regionData;
    // The region pointer is preferred and the ID is the fallback. If neither leads to a region, no
    // dialog opens.
    if (!rd) rd = gdc->GetRegionDataFromRegionID(expandableORC->occupiedRegionID);
    if (!rd) return;
    const int32_t from = expandableORC->fromYear;
    const int32_t to = expandableORC->toYear;
    // Priced afresh at each opening from the chosen gold and the current years, so a range changed
    // after a cancel gets its own price. OnColonizeOK passes on this stored cost.
    const commands::Quote q = commands::QuoteColonizeRange(*p, *rd, colonizeChosenAmount, from, to);
    colonizeCost = q.gold;
    const int32_t g = colonizeCost;
    const std::string region = rd->GetRegionNameString();
    const std::string fromYear = gdc->GetYearString(from), toYear = gdc->GetYearString(to);
    std::string jp = FormatText("mainscene.colonize.ask", true, fromYear, toYear, region, g);
    std::string en = FormatText("mainscene.colonize.ask", false, fromYear, toYear, region, g);
    // A refused quote still shows years, region and price, but with an added line and no OK
    // button, so the dialog can only be left without colonizing.
    if (!q.ok()) {
        mbColonize->HideOKButton();
        jp += FixedText("mainscene.colonize.short").ja;
        en += FixedText("mainscene.colonize.short").en;
    } else {
        // Needed because the same dialog is reused: an earlier refused range may have hidden the
        // button.
        mbColonize->ShowOKButton();
    }
    mbColonize->setMessageText(jp, en);
    mbColonize->Open();
}

// Closes only the question. The god stays in EXPAND_CHOOSING and the candidate regions remain, so
// the player can adjust the range and ask again.
void MainSceneController::OnColonizeCancel() {
    if (gdc) gdc->PlayCancelSound();
    if (mbColonize) mbColonize->Close();
}

// Forgets both the pointer and the ID, because OpenColonizeBox falls back from one to the other
// and would still find the old region if either were left.
void MainSceneController::ClearExpandable() {
    if (!expandableORC || !expandableORC->IsExpandableObject()) return;
    expandableORC->Hide();
    expandableORC->regionData = nullptr;
    expandableORC->occupiedRegionID = REGION_ID::NONE;
}

void MainSceneController::OnColonizeOK() {
    GodData* p = P();
    if (!p || !expandableORC) return;
    gdc->PlayOKSound();
    const bool speedUp = SpeedToggleOn(mbColonize);
    if (mbColonize) mbColonize->Close();
    // Has to come before ClearExpandable below, since the command receives the expandable region
    // and that call wipes its region data and ID.
    commands::Colonize(*p, *expandableORC, colonizeCost, speedUp);
    SetProgressText(FixedText("mainscene.colonizing").ja, FixedText("mainscene.colonizing").en);
    if (chronologyTableCtr) chronologyTableCtr->DestroyAllORToChooseFrom();
    HideCommandButtons();
    if (backButtonCtr) backButtonCtr->Hide();
    if (fixColonizeRegionButtonCtr) fixColonizeRegionButtonCtr->Hide();
    if (topBottomMessageWindowCtr) topBottomMessageWindowCtr->SetTextChooseCommand();
    ClearExpandable();
}

// ---------------------------------------------------------------------------------------------
// Battle

void MainSceneController::OnButtonBattle() {
    GodData* p = P();
    if (!p) return;
    if (!p->CanBattle()) {
        gdc->PlayCancelSound();
        OpenMessageBox(FixedText("mainscene.notEnoughGold").ja,
                       FixedText("mainscene.notEnoughGold").en,
                       FixedText("mainscene.youNeedTheAmountOf").ja,
                       FixedText("mainscene.youNeedTheAmountOf").en);
        return;
    }
    gdc->PlayOKSound();
    p->ForceMoveToCenter();
    // Keeps Update from showing the command buttons while the player picks an enemy.
    p->commandInProgress = COMMAND::BATTLE_CHOOSING;
    if (topBottomMessageWindowCtr) topBottomMessageWindowCtr->SetTextBattleChoose();
    // Writes true or false for each god in the list, so a blink left over from an earlier choice
    // is cleared in the same pass.
    for (GodData* gd : gdc->GetGodDataList()) gd->battleBlinking = p->CanBattleWith(gd->god);
    HideCommandButtons();
    if (backButtonCtr) backButtonCtr->Show();
}

// Undoes both the region choice and the enemy choice without asking which one was active, so each
// step has to cope with having nothing to undo.
void MainSceneController::OnButtonBackToCommands() {
    GodData* p = P();
    if (!p) return;
    gdc->PlayCancelSound();
    gdc->BattleBlinkOff();
    ShowCommandButtons();
    if (backButtonCtr) backButtonCtr->Hide();
    if (fixColonizeRegionButtonCtr) fixColonizeRegionButtonCtr->Hide();
    if (initiateBattleButtonCtr) initiateBattleButtonCtr->Hide();
    ClearExpandable();
    if (chronologyTableCtr) {
        chronologyTableCtr->DestroyAllORToChooseFrom();
        chronologyTableCtr->DestroyAllBattleFieldORC();
    }
    gdc->HideBattlingIcon();
    // Without this the next Update would hide the buttons shown above, because the god would still
    // count as choosing.
    p->commandInProgress = COMMAND::NONE;
    if (topBottomMessageWindowCtr) topBottomMessageWindowCtr->SetTextChooseCommand();
}

// ---------------------------------------------------------------------------------------------
// Rest

void MainSceneController::OnButtonRest() {
    GodData* p = P();
    if (!p) return;
    gdc->PlayOKSound();
    p->Rest();
    HideCommandButtons();
}

// Has three outcomes. During the player's own battle the tap is ignored; during a battle between
// other gods it is remembered for Update to apply; with no battle the rest ends and the game is
// saved at once.
void MainSceneController::OnButtonStopResting() {
    GodData* p = P();
    if (!p) return;
    if (gdc->playerBC && gdc->playerBC->battling) return;
    if (gdc->nonPlayerBC && gdc->nonPlayerBC->battling) {
        // A second tap while the request is waiting does nothing, so the sound is heard once per
        // request.
        if (p->commandInProgress == COMMAND::REST && !stopRestingPending_) {
            stopRestingPending_ = true;
            gdc->PlayCancelSound();
        }
        return;
    }
    stopRestingPending_ = false;
    gdc->PlayCancelSound();
    ShowCommandButtons();
    p->commandInProgress = COMMAND::NONE;
    SaveGame();
}

// ---------------------------------------------------------------------------------------------
// Enhance

void MainSceneController::OnButtonEnhance() {
    GodData* p = P();
    if (!p) return;
    // Both buttons are set anew on every tap, and the menu opens even if neither enhancement can
    // be chosen.
    if (bhEnhanceAbility)
        bhEnhanceAbility->interactable = commands::CanChooseParameterEnhancement(*p);
    if (bhEnhanceWeapon) bhEnhanceWeapon->interactable = commands::CanChooseSwordEnhancement(*p);
    gdc->PlayOKSound();
    if (openEnhanceMenu) openEnhanceMenu();
}

void MainSceneController::OnEnhanceOK() {
    GodData* p = P();
    if (!p) return;
    const std::string what = gdc->GetEnhanceCommandString(COMMAND::ENH_PARAMETER);
    SetProgressText(FormatText("mainscene.enhance.progress", true, what),
                    FormatText("mainscene.enhance.progress", false, what));
    commands::EnhanceParameters(*p);
    if (mBoxesCtr) mBoxesCtr->CloseAllMessageBoxes();
    HideCommandButtons();
}

void MainSceneController::OnEnhanceWeaponOK(COMMAND command, ItemData* id, int32_t) {
    GodData* p = P();
    if (!p) return;
    // The same command value picks the progress text and the enhancement itself, so the bar names
    // what is being run.
    const std::string what = gdc->GetEnhanceCommandString(command);
    SetProgressText(FormatText("mainscene.enhance.swordProgress", true, what),
                    FormatText("mainscene.enhance.swordProgress", false, what));
    if (id) commands::EnhanceSword(*p, *id, command);
    if (mBoxesCtr) mBoxesCtr->CloseAllMessageBoxes();
    HideCommandButtons();
}

// ---------------------------------------------------------------------------------------------
// Menus

void MainSceneController::OnButtonOthers() {
    if (gdc) gdc->PlayOKSound();
    // The box's own controller goes first; the plain message box is opened only when that
    // controller is missing.
    if (othersBox)
        othersBox->Open();
    else if (othersBoxCtr)
        othersBoxCtr->Open();
}

void MainSceneController::OnButtonNewGamePlus() {
    // The tap does nothing, not even a sound, unless the player's god has been cleared before. The
    // others box is closed first so that it does not stay open together with the question.
    if (!gdc || !confirmNewGamePlusCtr || !gdc->CheckGodCleared(gdc->playerGod)) return;
    if (othersBoxCtr) othersBoxCtr->Close();
    confirmNewGamePlusCtr->Open();
}

void MainSceneController::OnButtonViewGodsList() {
    if (!gdc) return;
    gdc->PlayOKSound();
    // Counted before the list opens, so that it does not show region amounts from an earlier
    // moment.
    gdc->UpdateAllGodRegionAmount();
    if (openGodsList) openGodsList();
}

void MainSceneController::OnButtonData() {
    if (gdc) gdc->PlayOKSound();
    if (mbData) mbData->Open();
}

void MainSceneController::OnButtonSave() {
    if (openSaveLoad) openSaveLoad(DATA_MODE::SAVE);
}

void MainSceneController::OnButtonLoad() {
    if (openSaveLoad) openSaveLoad(DATA_MODE::LOAD);
}

void MainSceneController::OpenPlayerGodDataBox() {
    if (openGodDataBox && P()) openGodDataBox(P());
}

void MainSceneController::OnButtonBackToTitle() {
    if (gdc) gdc->PlayOKSound();
    if (backToTitleMsgBox) backToTitleMsgBox->Open();
}

void MainSceneController::ProceedBackToTitle() {
    BackToTitleScene();
}

// Makes no save of its own before leaving. The scene load follows after the delay in
// LoadSceneLater, which gives the fade-out time to start.
void MainSceneController::BackToTitleScene() {
    if (!gdc) return;
    gdc->PlayOKSound();
    gdc->FadeOut();
    LoadSceneLater("TitleScene");
}

// ---------------------------------------------------------------------------------------------
// End of the game

bool MainSceneController::CheckGameClearedGameOverResult() {
    // Returns true when an end was reached, so the caller can tell a finished game from a running
    // one. Death is tested first and therefore wins over a clear.
    if (!gdc || gdc->currentGameMode != GAME_MODE::MAIN) return false;
    GodData* p = P();
    if (!p) return false;
    if (p->commandInProgress == COMMAND::DEAD) {
        RunGameOver();
        return true;
    }
    const bool allOccupied = chronologyTableCtr && chronologyTableCtr->allRegionsOccupied;
    // Both conditions must hold: a single living god with one region still free goes on playing,
    // and so do two living gods on a full table.
    if (gdc->GetLiveGodDataList().size() == 1 && allOccupied) {
        RunGameCleared();
        return true;
    }
    return false;
}

// Only announces the end: the DEAD state was set before this call, and nothing is saved or changed
// here.
void MainSceneController::RunGameOver() {
    GodData* p = P();
    if (!p || !mbGameOver) return;
    const std::string name = p->GetNameText();
    mbGameOver->setMessageText(FormatText("mainscene.hasVanishedFromHistoryGoing", true, name),
                               FormatText("mainscene.hasVanishedFromHistoryGoing", false, name));
    mbGameOver->Open();
}

void MainSceneController::RunGameCleared() {
    GodData* p = P();
    if (!p) return;
    // Set before the save below so that the file records the game as cleared.
    p->commandInProgress = COMMAND::CLEARED;
    const std::string name = p->GetNameText();
    if (mbGameCleared)
        mbGameCleared->setMessageText(
            FormatText("mainscene.hasConqueredTheWorldHistory", true, name),
            FormatText("mainscene.hasConqueredTheWorldHistory", false, name));
    // Also comes before the save, so the god is already on the cleared list when either the game
    // or, failing that, the settings are written.
    gdc->AddClearedGod(p->god);
    // The cleared game itself is saved, with the last battle's spoils: New Game Plus carries the
    // god out of this file, and the last turn-end save is from before that battle. A game saved
    // as CLEARED is never resumed as a running game.
    if (!gdc->SaveGameData()) {
        Log::Error("The cleared game was not saved; the cleared list is saved alone");
        gdc->SaveSettings();
    }
    gdc->PlayNotificationSound();
    // Opened last, so the result has been written, or the attempt made, before the player can
    // answer the dialog.
    if (mbGameCleared) mbGameCleared->Open();
}

void MainSceneController::LoadEndingScene() {
    GodData* p = P();
    if (!gdc || !p) return;
    // The ending plays in another scene, so the names and the god it needs are copied into
    // parameters that are fetched from the runtime and not from this scene.
    InterSceneParameters& isp = GetOrCreateInterSceneParameters(runtime());
    isp.playerGodName = p->GetNameText();
    // Refreshed first because the lookup below uses originRegionID, which may be out of date since
    // the last count. A region that cannot be found leaves the origin name empty.
    p->UpdateOriginRegion();
    const RegionData* origin = gdc->GetRegionDataFromRegionID(p->originRegionID);
    isp.playerGodOriginName = origin ? origin->GetRegionNameString() : std::string{};
    isp.godForNewGamePlus = p->god;
    gdc->FadeOut();
    LoadSceneLater("EndingScene");
}

// A null result means that no god was founded, and Update then opens no announcement.
GodData* MainSceneController::CheckAndCreateNewGod() {
    if (createNewGod) return createNewGod();
    auto* random = runtime().Get<engine::IRandom>();
    if (!gdc || !random) return nullptr;
    NewGameSetup setup(*gdc, *random);
    // The initializer holds a reference to setup, so setup must be declared before founding and
    // outlive it. Both are locals used within this one call.
    NewGodFounding founding(
        *gdc, *random, [&setup](GodData& gd, GRADE grade) { setup.InitializeData(gd, grade); });
    return founding.CheckAndCreateNewGod();
}

}  // namespace talvenor::game
