/*
 * Runs the stage before play: the player takes a god through the dialogs, or claims a blank
 * stretch of the table for GOD::NEWGOD_1. StartSelectMode picks the way in, and SelectFromTable
 * lays out the free stretches, with expandingORC holding the one picked. From there control passes
 * through callbacks: naming leads to the parameter dialog, and OnLevelDialogOpened turns the
 * stretch into real territory. choosingFromTableMode is the shared switch that Update reads to
 * show the table's message and buttons. Layers are swapped behind fades, so delays and call order
 * matter.
 */
#include "game/scenes/SelectModeController.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/IDeviceStore.h"
#include "game/flow/ChooseGameLevelMsgBoxController.h"
#include "game/flow/LoadCharacterMsgBoxController.h"
#include "game/flow/NewGodNameInputMBController.h"
#include "game/flow/SetParametersBoxController.h"
#include "game/gods/GodData.h"
#include "game/gods/NewGodFounding.h"
#include "game/mainscene/MainSceneController.h"
#include "game/mainscene/TopParameterBoxController.h"
#include "game/persistence/SavedGameIO.h"
#include "game/scenes/GameStartMsgBoxController.h"
#include "game/ui/ChangeBGMBoxController.h"
#include "game/ui/Fader.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/GameDataController.h"
#include "game/world/InterSceneParameters.h"
#include "game/world/OccupiedRegionController.h"

namespace talvenor::game {

using engine::Log;

namespace {
// Tolerates unset nodes, so callers can pass optional parts of the scene without checking them.
void Show(engine::Node* n, bool on) {
    if (n) n->SetActive(on);
}
}  // namespace

void SelectModeController::Awake() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
}

// A missing link in the chain counts as an ordinary game. The flag is read afresh on each call, so
// clearing it changes the path of all later steps.
bool SelectModeController::NewGamePlus() const {
    return gdc && gdc->isp && gdc->isp->newGamePlus;
}

// Looked up on each call and not cached, because choosers are made afresh for each use. Null means
// that none is active in the hierarchy.
LoadCharacterMsgBoxController* SelectModeController::chooser() const {
    for (auto* c : scene()->FindBehaviours<LoadCharacterMsgBoxController>())
        if (c->node()->ActiveInHierarchy()) return c;
    return nullptr;
}

// Skips boxes already fixed, so a finished dialog still on screen is not mistaken for the one
// being edited.
SetParametersBoxController* SelectModeController::parameterBox() const {
    for (auto* b : scene()->FindBehaviours<SetParametersBoxController>())
        if (b->node()->ActiveInHierarchy() && !b->fixed()) return b;
    return nullptr;
}

// Starts faded out and calls FadeIn last, so the layers and the first dialog are set up before the
// scene is revealed.
void SelectModeController::StartSelectMode() {
    if (!gdc) return;
    if (auto* fader = scene()->FindBehaviour<Fader>()) fader->SetToFadedOut();
    Show(selectModeTableUI, false);
    Show(selectModeMainChooseUI, true);
    Show(logoJPObj, gdc->inJapanese);
    Show(logoENObj, !gdc->inJapanese);
    gdc->currentGameMode = GAME_MODE::SELECT;
    std::string refused;
    // A failed load clears the flag, so the second NewGamePlus() test below fails too and the
    // ordinary start dialog opens.
    if (NewGamePlus() && !gdc->LoadNewGamePlusGodData(&refused)) {
        // The confirmation checked the file; one that went bad since starts nothing either.
        gdc->isp->newGamePlus = false;
        if (newGamePlusRefused) newGamePlusRefused(refused);
    }
    if (NewGamePlus()) {
        const GOD god = gdc->isp->godForNewGamePlus;
        // A created god must first be given a territory on the table; any other god goes straight
        // to its parameters.
        if (god == GOD::NEWGOD_1)
            OnButtonSelectFromTable();
        else
            OpenSetParameterBox(god);
    } else if (gameStartMsgBoxCtr) {
        gameStartMsgBoxCtr->Open(0);
    }
    gdc->FadeIn();
}

void SelectModeController::ShowSelectChoices(float wait_sec) {
    Invoke([this] { ShowSelectChoices(); }, wait_sec);
}

// Returns to the choices from whatever point was reached. A chooser is created only if none is
// active, so repeated calls do not stack them.
void SelectModeController::ShowSelectChoices() {
    if (!gdc) return;
    if (nameInputCtr && nameInputCtr->isOpen()) nameInputCtr->Close();
    // An abandoned attempt at a created god leaves nothing behind.
    if (GodData* newGod = gdc->GetGodData(GOD::NEWGOD_1)) newGod->SetToDead();
    if (gdc->ctc) gdc->ctc->DestroyAllORToChooseFrom();
    if (expandingORC) expandingORC->Expandable_BacktoInitial();
    Show(selectModeMainChooseUI, true);
    Show(selectModeTableUI, false);
    choosingFromTableMode = false;
    if (!chooser()) gdc->CreateLoadCharacterMsgBox();
}

// The choices are swapped in 0.4 s after the fade-out is requested, not at once in full view.
void SelectModeController::BackToSelectChoices() {
    if (!gdc) return;
    gdc->PlayCancelSound();
    gdc->FadeOut(0);
    ShowSelectChoices(0.4f);
    gdc->FadeIn(0.5f);
}

void SelectModeController::OpenSetParameterBox(GOD god) {
    if (gdc) gdc->CreateAndOpenSetParameterMsgBox(god);
}

void SelectModeController::OnButtonSelectFromTable() {
    StartRoutine(SelectFromTable());
}

// Runs in stages. It yields one fixed step after asking for the loading text, so that the text can
// appear before the work starts, and it turns on choosingFromTableMode only once the table is
// showing. In a new game plus the half-second wait is skipped and the back button stays hidden.
engine::Routine SelectModeController::SelectFromTable() {
    if (gdc) gdc->ShowLoadingText();
    co_await engine::NextFixedStep();
    if (gdc) {
        // Nobody plays until the created god has its name and parameters.
        gdc->playerGod = GOD::NONE;
        gdc->playerGodData = nullptr;
    }
    if (LoadCharacterMsgBoxController* c = chooser()) c->InstantClose();
    if (gameStartMsgBoxCtr) gameStartMsgBoxCtr->InstantClose();
    Show(selectModeMainChooseUI, false);
    Show(selectModeTableUI, true);
    Show(tableBackButton, !NewGamePlus());
    if (expandingORC) expandingORC->Expandable_BacktoInitial();
    if (!NewGamePlus()) co_await engine::WaitSeconds(0.5);
    choosingFromTableMode = true;
    if (gdc) gdc->HideLoadingText();
    Log::Info("Choosing a created god's territory from the table");
    CreateOccupiedRegionsToChooseNewGodFrom();
}

OccupiedRegionController* SelectModeController::CreateNewORCtoChooseFrom() {
    ChronologyTableController* ctc = gdc ? gdc->ctc : nullptr;
    if (!ctc) return nullptr;
    // Built once, on the first call that finds a table, and used when the table supplies no
    // template of its own.
    static const engine::NodeTemplate plain = MakeOccupiedRegionTemplate("ORC");
    engine::Node* node = scene()->Instantiate(
        ctc->chooseORCTemplate ? ctc->chooseORCTemplate : plain, ctc->ORToChooseFromParentObj);
    if (!node) return nullptr;
    // Off the table until its own geometry places it.
    node->localPosition = {-15, 0, 0};
    auto* orc = node->GetBehaviour<OccupiedRegionController>();
    if (orc) orc->chooseObject = true;
    return orc;
}

// Old candidates go first, so calling this again does not double them. Occupancy is brought up to
// date before the blank runs are collected, and each region gets its ID and years before
// Initialize.
void SelectModeController::CreateOccupiedRegionsToChooseNewGodFrom() {
    if (!gdc || !gdc->ctc) return;
    gdc->ctc->DestroyAllORToChooseFrom();
    gdc->ctc->UpdateOccupyingGodByYear();
    for (const BlankRun& run : NewGodFounding::CollectBlankRuns(*gdc)) {
        OccupiedRegionController* orc = CreateNewORCtoChooseFrom();
        // Without a table or a usable template the next run would fail the same way, so the loop
        // ends here.
        if (!orc) break;
        orc->occupingGod = GOD::NONE;
        orc->occupiedRegionID = run.rid;
        orc->fromYear = run.fromYear;
        orc->toYear = run.toYear;
        orc->Initialize();
        orc->node()->SetActive(true);
    }
}

// Outside SELECT mode the nodes are left as they are, neither shown nor hidden.
void SelectModeController::Update(float) {
    if (!gdc || gdc->currentGameMode != GAME_MODE::SELECT) return;
    Show(tapAndChooseMessage, choosingFromTableMode);
    Show(bottomButtons, choosingFromTableMode);
    if (choosingFromTableMode)
        Show(createNewGodButton, expandingORC && expandingORC->occupiedRegionID != REGION_ID::NONE);
}

// Repeats the test that shows the button, so a press without a picked region does nothing.
void SelectModeController::OnButtonCreateNewGod() {
    if (!choosingFromTableMode || !expandingORC ||
        expandingORC->occupiedRegionID == REGION_ID::NONE)
        return;
    if (gdc) gdc->PlayOKSound();
    OpenNameInput();
}

void SelectModeController::OpenNameInput() {
    if (!nameInputCtr) return;
    // Set before Open so that the callback is ready when a name arrives. It captures this
    // controller, which must still exist when it runs.
    nameInputCtr->onNamed = [this](GodData& gd) { OnNewGodNamed(gd); };
    nameInputCtr->Open(GOD::NEWGOD_1);
}

void SelectModeController::OnNewGodNamed(GodData& gd) {
    // A change of name from the open parameter dialog refreshes it in place.
    if (SetParametersBoxController* box = parameterBox(); box && box->god == gd.god) {
        box->ShowNames();
        return;
    }
    OpenSetParameterBox(gd.god);
}

// For a god other than NEWGOD_1 this only clears the candidates. For the created god, a picked
// stretch from 300 to 450 becomes a region with those same years.
void SelectModeController::OnLevelDialogOpened() {
    if (gdc && gdc->ctc) gdc->ctc->DestroyAllORToChooseFrom();
    GodData* gd = gdc ? gdc->playerGodData : nullptr;
    // A non-null gd also proves gdc non-null, which is why the code below uses gdc unchecked.
    if (!gd || gd->god != GOD::NEWGOD_1 || !expandingORC ||
        expandingORC->occupiedRegionID == REGION_ID::NONE)
        return;
    choosingFromTableMode = false;
    gd->CreateNewORObject(expandingORC->occupiedRegionID, expandingORC->fromYear,
                          expandingORC->toYear);
    // Reset only after the region and years have been copied into the new territory.
    expandingORC->Expandable_BacktoInitial();
    // Alive and idle: the new game deals its gold, economy and heart from here.
    gd->commandInProgress = COMMAND::NONE;
    // The territory must exist before occupancy, origin, years and region count are worked out.
    // The music follows the origin, so it comes after them.
    if (gdc->ctc) gdc->ctc->UpdateOccupyingGodByYear();
    gd->UpdateOriginRegion();
    gd->UpdateFromYear();
    gd->UpdateRegionAmount();
    UpdateBGMtoOrigin(*gd, *gdc);
    gdc->PlayMainBGM();
    gd->battleBlinking = true;
    gd->ForceMoveToCenter();
    Log::Info(fmt::format("{} takes its territory in {} from {} to {}", gd->nameEnglish,
                          ToName(gd->originRegionID), gd->GetFromYear(), gd->GetToYear()));
}

// Does not wait for the routine to finish: the level dialog is opened with 0.4, matching the
// routine's own wait before it swaps layers.
void SelectModeController::ShowTableThenLevels() {
    StartRoutine(ShowTableRoutine());
    if (!gdc) return;
    GodData* p = gdc->playerGodData;
    if (chooseLevelCtr) {
        if (p) chooseLevelCtr->SetTitleText(p->nameJapanese, p->nameEnglish);
        chooseLevelCtr->Open(0.4f);
    }
    if (p) p->ForceMoveToCenter();
    if (msc && msc->topParameterBoxCtr) msc->topParameterBoxCtr->Initialize();
}

// Ordinarily takes 0.4 + 0.5 = 0.9 s before the fade-in; a new game plus skips the fade-out and
// takes 0.5 s.
engine::Routine SelectModeController::ShowTableRoutine() {
    if (!NewGamePlus()) {
        if (gdc) gdc->FadeOut(0);
        co_await engine::WaitSeconds(0.4);
    }
    if (LoadCharacterMsgBoxController* c = chooser()) c->InstantClose();
    if (gameStartMsgBoxCtr) gameStartMsgBoxCtr->InstantClose();
    Show(selectModeMainChooseUI, false);
    Show(selectModeTableUI, true);
    if (gdc) {
        // Blinking is cleared first, then turned on for the player's god alone.
        gdc->BattleBlinkOff();
        if (GodData* p = gdc->playerGodData) p->battleBlinking = true;
    }
    Show(tableBackButton, !NewGamePlus());
    co_await engine::WaitSeconds(0.5);
    if (gdc) gdc->FadeIn(0);
}

}  // namespace talvenor::game
