/*
 * Holds the state that the main scene shares, such as the player's god, the mode and the play
 * time, and passes most requests on to the part that does the work. Questions about gods go to the
 * GodRegistry and storage to the GameSaves, both handed over through setters; while either is
 * absent, its calls answer with null, empty, false or another neutral value. Start finds the
 * scene's objects and loads the settings, and AfterSceneStart completes the setup one step later.
 * Decided here are whether time is halted, whether a game may be saved, what its file is called
 * and which queued automatic saves still count.
 */
#include "game/world/GameDataController.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "game/world/BattleFlow.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/DialogRegistry.h"
#include "game/world/InterSceneParameters.h"
#include "game/world/ItemList.h"
#include "game/world/MainSceneFlow.h"
#include "game/world/MusicPlayer.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"
#include "game/world/ScreenFader.h"
#include "game/world/SelectModeFlow.h"
#include "game/world/SoundEffectsPlayer.h"
#include "game/world/WorldTexts.h"

namespace talvenor::game {

using engine::Log;

// ---------------------------------------------------------------------------------------------
// Lifecycle

void GameDataController::Start() {
    // Searched for in the whole runtime, while the lookups that follow search only this scene. It
    // may be missing, as the version fallback below shows.
    isp = runtime().FindBehaviour<InterSceneParameters>();
    // A link that was set before Start is kept; the scene is searched only when there is none. The
    // same holds for itemList.
    if (!ctc) ctc = scene()->FindBehaviour<ChronologyTableController>();
    if (!itemList) itemList = scene()->FindBehaviour<ItemList>();
    // GetRegionDataFromRegionID searches this list, so column lookups find nothing from the scene
    // before this line has run.
    regionDataArray = scene()->FindBehaviours<RegionData>();

    versionNumber = isp ? isp->version : kVersionNumber;
    // Keeps the pointer so that later checks need no lookup. It is null when no registry has been
    // installed by now or the registry returns none for playerGod.
    playerGodData = GetGodData(playerGod);

    const auto* device = runtime().Get<engine::IDeviceInfo>();
    // Only the exact code "ja" selects Japanese; without device information the texts are English.
    inJapanese = device && device->SystemLanguage() == "ja";

    // Comes after the defaults above, so that whatever the loaded settings change among them is
    // not overwritten.
    LoadSettings();

    // The rest waits until every object of the scene has started.
    Invoke([this] { AfterSceneStart(); }, 0);
}

void GameDataController::AfterSceneStart() {
    // Remembers the icon's resting place, to which HideBattlingIcon returns it. This has to happen
    // before anything moves the icon.
    if (battleIconObject) battleIconInitialPos = battleIconObject->localPosition;
    if (selectModeController) selectModeController->StartSelectMode();
    // The caption also blocks saving through SafeToSaveGame, so it has to be taken down once the
    // start is complete.
    HideLoadingText();
}

void GameDataController::Update(float dt) {
    // Play time counts in every mode, halted or not, but not while the app is away.
    if (!applicationPaused) playedSecs += dt;
}

// Tells whether the state in memory is a running game worth writing. The pause and quit handlers
// ask it before they choose between a full save and the settings alone.
bool GameDataController::SafeToSaveGame() const {
    // Outside main mode, a battle included, the answer is no, so leaving the app during a battle
    // writes only the settings.
    if (currentGameMode != GAME_MODE::MAIN || playerGod == GOD::NONE) return false;
    // The null test comes first. A god whose command is DEAD has lost the game, and saving now
    // would replace the last playable state with a finished one.
    if (!playerGodData || GetGodView(playerGodData).commandInProgress == COMMAND::DEAD)
        return false;
    // The loading caption is up from the tap that asks for a load until the load is done.
    if (loadingTextObj && loadingTextObj->ActiveInHierarchy()) return false;
    return true;
}

void GameDataController::OnApplicationPause(bool paused) {
    // Set before the early return, so that coming back to the foreground clears it and Update
    // counts play time again.
    applicationPaused = paused;
    if (!paused) return;
    Log::Info("The app goes to the background");
    // When the game itself may not be written, the settings still are, so that a change made on
    // the title screen is not lost if the app never returns.
    if (SafeToSaveGame())
        SaveGameData();
    else
        SaveSettings();
}

void GameDataController::OnApplicationQuit() {
    Log::Info("The app is quitting");
    // Makes the same choice as going to the background, since quitting need not be preceded by a
    // pause.
    if (SafeToSaveGame())
        SaveGameData();
    else
        SaveSettings();
}

void GameDataController::OnDestroy() {
    // Only the settings are written here; the game is saved by the pause and quit handlers, which
    // check its state first.
    SaveSettings();
}

// ---------------------------------------------------------------------------------------------
// God registry

GodData* GameDataController::GetGodData(GOD god) const {
    // The registry may not be installed yet. This and the forwarding methods below then return
    // null, an empty container, false or 0, or do nothing, so callers must be ready for such an
    // answer.
    return gods_ ? gods_->GetGodData(god) : nullptr;
}

std::vector<GodData*> GameDataController::GetGodDataList() const {
    return gods_ ? gods_->GetGodDataList() : std::vector<GodData*>{};
}

std::vector<GodData*> GameDataController::GetGodDataListWithoutNewGod() const {
    return gods_ ? gods_->GetGodDataListWithoutNewGod() : std::vector<GodData*>{};
}

std::vector<GodData*> GameDataController::GetLiveGodDataList() const {
    return gods_ ? gods_->GetLiveGodDataList() : std::vector<GodData*>{};
}

std::vector<GodData*> GameDataController::GetDeadGodDataListForColor() const {
    return gods_ ? gods_->GetDeadGodDataListForColor() : std::vector<GodData*>{};
}

// Null can mean that there is no registry, so the result must be tested before use.
GodData* GameDataController::GetNextAvailableNewGodData() const {
    return gods_ ? gods_->GetNextAvailableNewGodData() : nullptr;
}

bool GameDataController::SetNewGodDataColor(GodData* new_gd) {
    // False without a registry; the call is not made then, because && stops at the first false
    // operand.
    return gods_ && gods_->SetNewGodDataColor(new_gd);
}

std::vector<std::string> GameDataController::GetGodNameList() const {
    return gods_ ? gods_->GetGodNameList() : std::vector<std::string>{};
}

void GameDataController::UpdateAllGodOriginRegion() {
    if (gods_) gods_->UpdateAllGodOriginRegion();
}

void GameDataController::UpdateAllGodRegionAmount() {
    if (gods_) gods_->UpdateAllGodRegionAmount();
}

void GameDataController::UpdateAllGodRegionAmountOriginAndBonusParameters() {
    if (gods_) gods_->UpdateAllGodRegionAmountOriginAndBonusParameters();
}

void GameDataController::UpdateAllGodSwordAmount() {
    if (gods_) gods_->UpdateAllGodSwordAmount();
}

void GameDataController::BattleBlinkOff() {
    if (gods_) gods_->BattleBlinkOff();
}

// Accepts null and answers with a default GodView, so callers can read a field such as
// commandInProgress directly. TimeFlowHalted depends on this when there is no player's god.
GodView GameDataController::GetGodView(const GodData* gd) const {
    return gd && gods_ ? gods_->ViewOf(*gd) : GodView{};
}

std::string GameDataController::GetGodNameText(const GodData* gd) const {
    // The condition groups as (gd && gods_), so either one missing gives an empty string.
    return gd && gods_ ? gods_->NameTextOf(*gd) : std::string();
}

int32_t GameDataController::GetYearsColonizable(const GodData& gd, const RegionData& rd) const {
    return gods_ ? gods_->YearsColonizable(gd, rd) : 0;
}

// Takes ownership and destroys the registry held before. playerGodData is not looked up again
// here, so the registry should be in place before Start reads it.
void GameDataController::SetGodRegistry(std::unique_ptr<GodRegistry> gods) {
    gods_ = std::move(gods);
}

// ---------------------------------------------------------------------------------------------
// Region columns

RegionData* GameDataController::GetRegionDataFromRegionID(REGION_ID region_id) const {
    // Without this test a column object whose regionID is still NONE could be returned as a match.
    if (region_id == REGION_ID::NONE) return nullptr;
    for (RegionData* rd : regionDataArray)
        if (rd && rd->regionID == region_id) return rd;
    return nullptr;
}

// Works on the member regionIDOrderList, not on the fixed list in Enums.h, so the neighbours
// follow whatever order that member holds. The empty test has to come first, because front() on an
// empty vector is undefined.
REGION_ID GameDataController::GetRegionIDInLeft(REGION_ID rid) const {
    if (regionIDOrderList.empty() || rid == regionIDOrderList.front()) return REGION_ID::NONE;
    for (size_t i = 1; i < regionIDOrderList.size(); ++i)
        if (regionIDOrderList[i] == rid) return regionIDOrderList[i - 1];
    return REGION_ID::NONE;
}

REGION_ID GameDataController::GetRegionIDInRight(REGION_ID rid) const {
    if (regionIDOrderList.empty() || rid == regionIDOrderList.back()) return REGION_ID::NONE;
    // Written as i + 1 < size() because size() is unsigned: size() - 1 would wrap to a huge number
    // for an empty list.
    for (size_t i = 0; i + 1 < regionIDOrderList.size(); ++i)
        if (regionIDOrderList[i] == rid) return regionIDOrderList[i + 1];
    return REGION_ID::NONE;
}

// At the western edge the ID is NONE, which GetRegionDataFromRegionID turns into null, so callers
// get one answer for both no neighbour and no such column.
RegionData* GameDataController::GetRegionDataInLeft(REGION_ID rid) const {
    return GetRegionDataFromRegionID(GetRegionIDInLeft(rid));
}

RegionData* GameDataController::GetRegionDataInRight(REGION_ID rid) const {
    return GetRegionDataFromRegionID(GetRegionIDInRight(rid));
}

// ---------------------------------------------------------------------------------------------
// Rectangles

std::vector<OccupiedRegionController*> GameDataController::GetNormalORCList(GOD god) const {
    // Collected anew on each call, with nothing cached here, so keep the result when looping over
    // it.
    return NormalGodORCs(*scene(), god);
}

std::vector<OccupiedRegionController*> GameDataController::GetAllNormalORCList() const {
    return NormalGodORCs(*scene());
}

namespace {

using ORCList = std::vector<OccupiedRegionController*>;

// Appends the rectangles column by column along the walk; a column's rectangles keep their input
// order, and rectangles on no column are never reached.
template <typename Next>
ORCList SortAlongColumns(const ORCList& input, REGION_ID first, Next next) {
    ORCList out;
    // The output can hold no more than the input as long as no column is visited twice, so one
    // allocation is enough.
    out.reserve(input.size());
    int32_t steps = 0;
    // The walk normally ends when next returns NONE after the last column. The step count covers
    // an order list in which a column occurs twice, which could lead the walk round in a circle:
    // it ends after 34 visits at the latest.
    for (REGION_ID rid = first; rid != REGION_ID::NONE && steps <= kRegionColumnCount;
         rid = next(rid), ++steps) {
        // Scans the whole input for each column, which keeps equal columns in input order.
        // Rectangles a on FRANCE_EAST, b on IBERIA_WEST and c on FRANCE_EAST come out as b, a, c
        // when walking east. Null entries are dropped.
        for (OccupiedRegionController* orc : input)
            if (orc && orc->occupiedRegionID == rid) out.push_back(orc);
    }
    return out;
}

}  // namespace

// The walk begins at a fixed column and continues through regionIDOrderList, so that list must be
// filled first. With an empty list it ends after NORTH_AFRICA_COAST and the other rectangles are
// missing from the result.
std::vector<OccupiedRegionController*> GameDataController::SortORCFromLeftToRight(
    const std::vector<OccupiedRegionController*>& list_original) const {
    return SortAlongColumns(list_original, REGION_ID::NORTH_AFRICA_COAST,
                            [this](REGION_ID r) { return GetRegionIDInRight(r); });
}

// Not the exact reverse of SortORCFromLeftToRight: the columns are reversed, but rectangles within
// one column still keep their input order.
std::vector<OccupiedRegionController*> GameDataController::SortORCFromRightToLeft(
    const std::vector<OccupiedRegionController*>& list_original) const {
    return SortAlongColumns(list_original, REGION_ID::JAPAN_EAST,
                            [this](REGION_ID r) { return GetRegionIDInLeft(r); });
}

// ---------------------------------------------------------------------------------------------
// Items

std::vector<ItemData*> GameDataController::GetOwnedWeaponsList(GOD god) const {
    if (!itemList) return {};
    return itemList->GetOwnedWeaponsList(god);
}

std::vector<ItemData*> GameDataController::GetOwnedBooksList(GOD god) const {
    if (!itemList) return {};
    return itemList->GetOwnedBooksList(god);
}

// ---------------------------------------------------------------------------------------------
// Time and mode

bool GameDataController::TimeFlowHalted() const {
    // No message-box registry counts as no open dialog.
    const bool dialogOpen = mBoxesCtr && mBoxesCtr->messageBoxOpen;

    if (currentGameMode == GAME_MODE::BATTLE) {
        // In battle mode without the player's battle controller, an open dialog is the only thing
        // that can halt time.
        if (!playerBC) return dialogOpen;
        // Any one of these is enough: a command button on show, a dialog, a message still being
        // output, the controller's own halt, or heart being added.
        return playerBC->ACommandButtonIsShowing() || dialogOpen ||
               playerBC->MsgOutputInProgress() || playerBC->IsHalted() || playerBC->addingHeart;
    }

    if (currentGameMode == GAME_MODE::MAIN) {
        // The flow's own flag comes first and halts time whatever command is in progress.
        if (msc && msc->timeFlowHalted) return true;
        // Without a player's god nothing is running a command, so nothing may flow.
        const COMMAND cip = GetGodView(playerGodData).commandInProgress;
        // Time moves in main mode only while a command runs, so it stands still until the player
        // has picked one.
        if (cip == COMMAND::NONE) return true;
        if (msc && msc->ACommandButtonIsShowing()) return true;
        if (dialogOpen) return true;
        // With these two commands the player is still choosing a target, so the years must not
        // advance yet.
        if (cip == COMMAND::BATTLE_CHOOSING || cip == COMMAND::EXPAND_CHOOSING) return true;
        // A battle led by either controller stops the table, even one that the player's god takes
        // no part in.
        return (nonPlayerBC && nonPlayerBC->battling) || (playerBC && playerBC->battling);
    }

    // In the remaining modes time is never reported as halted, not even with a dialog open.
    return false;
}

void GameDataController::StartMainMode() {
    if (msc) msc->StartMainMode();
}

// ---------------------------------------------------------------------------------------------
// Cleared gods and orbs

void GameDataController::AddClearedGod(GOD cleared_god) {
    // Leaving created gods out keeps the count comparable with the total in GetCrownAmountText,
    // which is taken from the list without new gods.
    if (IsCreatedGodSlot(cleared_god)) {
        Log::Info("New god is not counted");
        return;
    }
    // Each god is entered once, so clearing the game again with the same god does not raise the
    // crown count.
    if (CheckGodCleared(cleared_god)) {
        Log::Info("God already cleared: " + ToName(cleared_god));
        return;
    }
    clearedGodList.push_back(cleared_god);
    Log::Info("Added cleared god: " + ToName(cleared_god));
}

int32_t GameDataController::GetClearedGodAmount() const {
    return static_cast<int32_t>(clearedGodList.size());
}

bool GameDataController::CheckGodCleared(GOD checking_god) const {
    return std::find(clearedGodList.begin(), clearedGodList.end(), checking_god) !=
           clearedGodList.end();
}

std::string GameDataController::GetCrownAmountText() const {
    // With 3 gods cleared and 26 in the list the text is "3 / 26"; without a registry the total is
    // 0.
    return fmt::format("{} / {}", GetClearedGodAmount(), GetGodDataListWithoutNewGod().size());
}

void GameDataController::AddOrbAmount(int32_t value) {
    // A negative value spends orbs, and the result stops at zero: 2 orbs and a value of -5 leave
    // 0. There is no upper limit here.
    orbAmount = std::max(0, orbAmount + value);
}

// ---------------------------------------------------------------------------------------------
// Texts

std::string GameDataController::GetRegionNameString(REGION region) const {
    // The game:: prefix is needed because the member of the same name hides the free function;
    // without it the two-argument call would not compile. The methods below do the same, adding
    // the current language to each request.
    return game::GetRegionNameString(region, inJapanese);
}

std::string GameDataController::GetYearString(int32_t year) const {
    return game::GetYearString(year, inJapanese);
}

std::string GameDataController::GetCenturyString(int32_t year) const {
    return game::GetCenturyString(year, inJapanese);
}

std::string GameDataController::GetTitleString(GOD_TITLE title) const {
    return game::GetTitleString(title, inJapanese);
}

std::string GameDataController::GetGameLevelText(GAME_LEVEL game_lv) const {
    // Also passes the current gameLevel, so the text can depend on the level in force as well as
    // on the one asked for.
    return game::GetGameLevelText(game_lv, gameLevel, inJapanese);
}

std::string GameDataController::GetEnhanceCommandString(COMMAND c) const {
    return game::GetEnhanceCommandString(c, inJapanese);
}

// ---------------------------------------------------------------------------------------------
// Sound and music

void GameDataController::PlayOKSound() {
    // The sound player is optional, so a world without one runs silently. The music calls below
    // treat bgmCtr the same way.
    if (soundEffectsCtr) soundEffectsCtr->PlayOKSound();
}

void GameDataController::PlayCancelSound() {
    if (soundEffectsCtr) soundEffectsCtr->PlayCancelSound();
}

void GameDataController::PlayNotificationSound() {
    if (soundEffectsCtr) soundEffectsCtr->PlayNotificationSound();
}

void GameDataController::PlayChangeSound() {
    if (soundEffectsCtr) soundEffectsCtr->PlayChangeSound();
}

void GameDataController::PlayDeadSound() {
    if (soundEffectsCtr) soundEffectsCtr->PlayDeadSound();
}

void GameDataController::StopBGM() {
    if (bgmCtr) bgmCtr->StopBGM();
}

void GameDataController::StopAllBGMandSounds() {
    if (bgmCtr) bgmCtr->StopBGM();
    if (soundEffectsCtr) soundEffectsCtr->StopAllSounds();
}

void GameDataController::PlayMainBGM() {
    Log::Info("Playing main BGM");
    // The track belongs to the player's god, so nothing is played before playerGodData is set.
    if (bgmCtr && playerGodData) bgmCtr->PlayBGM(GetGodView(playerGodData).mainBGM);
}

// ---------------------------------------------------------------------------------------------
// Screen

void GameDataController::FadeOut() {
    // Starts at once and lasts kFadeSeconds. The overload with an argument starts later.
    if (fader) fader->FadeOut(kFadeSeconds);
}

void GameDataController::FadeIn() {
    if (fader) fader->FadeIn(kFadeSeconds);
}

// The argument is the delay before the fade, not its length: FadeOut(2.0f) waits two seconds and
// then fades over kFadeSeconds. FadeIn(float) works the same way.
void GameDataController::FadeOut(float sec) {
    Invoke([this] { FadeOut(); }, sec);
}

void GameDataController::FadeIn(float sec) {
    Invoke([this] { FadeIn(); }, sec);
}

// While the caption is visible SafeToSaveGame answers false, so each call must be followed by
// HideLoadingText once the load has ended, whether or not it succeeded.
void GameDataController::ShowLoadingText() {
    if (loadingTextObj) loadingTextObj->SetActive(true);
}

void GameDataController::HideLoadingText() {
    if (loadingTextObj) loadingTextObj->SetActive(false);
}

void GameDataController::HideBattlingIcon() {
    // The icon is not deactivated but put back where AfterSceneStart found it.
    if (battleIconObject) battleIconObject->localPosition = battleIconInitialPos;
}

// Common to the screens and dialogs opened here. Null means that no template was set or that it
// could not be instantiated, and callers must test for it.
engine::Node* GameDataController::CreateScreen(const engine::NodeTemplate& tpl) const {
    if (!tpl) return nullptr;
    // Falls back to the scene's own canvas when no main canvas was linked.
    engine::Node* parent = mainCanvasObj ? mainCanvasObj : &scene()->canvas();
    engine::Node* screen = scene()->Instantiate(tpl, parent);
    if (!screen) return nullptr;
    // Scale and the x and y position are reset so that the screen sits at its parent's origin
    // whatever the template holds; z is kept.
    screen->localScale = {1, 1};
    screen->localPosition = {0, 0, screen->localPosition.z};
    // Makes the screen visible even if its template is stored inactive.
    screen->SetActive(true);
    return screen;
}

// The screens' own controllers open their first page when they start.
engine::Node* GameDataController::OpenHowToPlay() {
    return CreateScreen(howToPlayTemplate);
}

engine::Node* GameDataController::CreateLoadCharacterMsgBox() {
    engine::Node* box = CreateScreen(loadCharacterMsgBoxTemplate);
    // Moves the box from the canvas to the shared parent for dialogs; without such a parent it
    // stays on the canvas.
    if (box && msgBoxCenterParentObj) box->SetParent(msgBoxCenterParentObj, true);
    return box;
}

void GameDataController::OpenLoadCharacterDataMsgBox() {
    // Returns at once. The box appears only later, from the routine, so the caller cannot use it
    // yet.
    StartRoutine(OpenLoadCharacterDataMsgBoxRoutine());
}

engine::Routine GameDataController::OpenLoadCharacterDataMsgBoxRoutine() {
    FadeOut();
    // Gives the fade-out time to cover the scene, so that the box does not pop up in plain view.
    co_await engine::WaitSeconds(0.4);
    CreateLoadCharacterMsgBox();
    FadeIn();
}

engine::Node* GameDataController::CreateAndOpenSetParameterMsgBox(GOD god) {
    engine::Node* box = CreateScreen(setParameterMsgBoxTemplate);
    if (box && msgBoxCenterParentObj) box->SetParent(msgBoxCenterParentObj, true);
    // The dialog is filled by an installed callback, which gets both the new box and the god.
    // Without the callback the box still exists and is returned, but it is left unfilled and the
    // error is logged.
    if (box && openSetParameterMsgBox)
        openSetParameterMsgBox(box, god);
    else if (box)
        Log::Error("No way to open the parameter dialog for " + ToName(god));
    return box;
}

// ---------------------------------------------------------------------------------------------
// Saving and loading: the entry points the rest of the game calls. What touches the store or the
// transfer file is the installed GameSaves'; a world built without one stores and reads nothing.

GameDataController::~GameDataController() = default;

// Takes ownership. Install it before Start, because Start calls LoadSettings, which only logs a
// line when there are no saves.
void GameDataController::SetGameSaves(std::unique_ptr<GameSaves> saves) {
    saves_ = std::move(saves);
}

void GameDataController::SaveSettings() {
    if (!saves_) {
        Log::Info("No saves in this world: settings not saved");
        return;
    }
    saves_->SaveSettings();
}

void GameDataController::LoadSettings() {
    if (!saves_) {
        Log::Info("No saves in this world: settings not loaded");
        return;
    }
    saves_->LoadSettings();
}

// ATHENS gives "TQ_Data_ATHENS", so each god has one file and a new save replaces that god's
// earlier one. Changing the prefix or a member name would make existing games impossible to find.
std::string GameDataController::GetSavedDataFileName(GOD player_god) {
    return "TQ_Data_" + ToName(player_god);
}

// Index 2 gives "TQ_Data2". Without the second underscore a slot name cannot coincide with a god's
// file name.
std::string GameDataController::GetSlotFileName(int32_t index) {
    return "TQ_Data" + std::to_string(index);
}

bool GameDataController::SaveGameData() {
    // Without a god there is no game to resume, and "TQ_Data_NONE" would be nobody's file.
    if (playerGod == GOD::NONE) {
        Log::Error("No player's god: game not saved");
        return false;
    }
    return SaveGameDataToFile(GetSavedDataFileName(playerGod));
}

void GameDataController::InvokeAutoSave(float secs) {
    Invoke(
        [this, generation = autoSaveGeneration_] {
            // A save queued at generation 4 does nothing if CancelPendingAutoSaves has raised the
            // number to 5 in the meantime.
            if (generation == autoSaveGeneration_) SaveGameData();
        },
        secs);
}

void GameDataController::CancelPendingAutoSaves() {
    // The queued callbacks are not removed. They still fire, find their generation out of date and
    // skip the save; saves queued after this call carry the new number and run.
    ++autoSaveGeneration_;
}

void GameDataController::HoldGameSaves(bool hold) {
    // Cancels as well as holds, because a save queued earlier could otherwise fire after the hold
    // has been lifted and write the deleted game back. Lifting the hold does not revive the
    // cancelled saves.
    if (hold) CancelPendingAutoSaves();
    gameSavesHeld_ = hold;
}

// Both SaveGameData overloads end here, and through them the automatic saves, so the hold needs to
// be checked in this one place.
bool GameDataController::SaveGameDataToFile(const std::string& filename) {
    Log::Info("【SAVE】Saving game data to " + filename);
    if (gameSavesHeld_) {
        Log::Info("The game is being deleted: not saved");
        return false;
    }
    if (!saves_) {
        Log::Info("No saves in this world: game not saved");
        return false;
    }
    return saves_->SaveGameDataToFile(filename);
}

bool GameDataController::SaveGameData(int32_t index) {
    // Index 0 means the file of the player's god, and other numbers name a slot: 2 writes
    // "TQ_Data2".
    if (index == 0) return SaveGameData();
    return SaveGameDataToFile(GetSlotFileName(index));
}

// Loading a slot passes false for start_main_mode, so the caller has to start the mode itself. GOD
// is a scoped enumeration, so a plain integer always selects this overload.
bool GameDataController::LoadGameData(int32_t index) {
    return LoadGameDataFromFile(GetSlotFileName(index), false);
}

bool GameDataController::LoadGameData(GOD god, bool start_main_mode) {
    return LoadGameDataFromFile(GetSavedDataFileName(god), start_main_mode);
}

bool GameDataController::LoadGameDataFromFile(const std::string& filename, bool start_main_mode) {
    if (!saves_) {
        // Logged as an error, unlike a skipped save: the caller asked for a game and gets none.
        Log::Error("No saves in this world: game not loaded: " + filename);
        return false;
    }
    return saves_->LoadGameDataFromFile(filename, start_main_mode);
}

bool GameDataController::SavedDataExists(GOD checking_god) {
    // False can also mean that no saves are installed, not just that this god has no file.
    return saves_ && saves_->SavedDataExists(checking_god);
}

bool GameDataController::SaveGodData(const std::string& filename) {
    return saves_ && saves_->SaveGodData(filename);
}

void GameDataController::LoadGodData(const std::string& filename) {
    if (saves_) saves_->LoadGodData(filename);
}

namespace {

// What a load or a check answers when the world has no saves installed.
constexpr const char* kNoSaves = "no saves in this world";

// Logs the refusal, hands the reason to the caller if it asked for one, and returns false, so that
// a method can refuse with a single return statement. problem may be null.
bool Refused(const std::string& what, std::string* problem) {
    Log::Error(what + ": " + kNoSaves);
    if (problem) *problem = kNoSaves;
    return false;
}

}  // namespace

// Like LoadGameData for a god, but able to tell the caller why it failed, through problem.
bool GameDataController::LoadCheckedGameData(GOD god, bool start_main_mode, std::string* problem) {
    if (!saves_) return Refused("Game not loaded", problem);
    return saves_->LoadCheckedGameData(god, start_main_mode, problem);
}

bool GameDataController::LoadNewGamePlusGodData(std::string* problem) {
    if (!saves_) return Refused("New Game Plus not started", problem);
    return saves_->LoadNewGamePlusGodData(problem);
}

std::vector<std::string> GameDataController::CatalogueItemNames() const {
    std::vector<std::string> names;
    if (itemList)
        for (const auto& item : itemList->itemDataList)
            if (item) names.push_back(item->name);
    return names;
}

// Reloads the game of the god that was last saved automatically. It goes through
// LoadCheckedGameData with main mode requested, so play resumes directly on success, and problem
// explains a failure.
bool GameDataController::RecoverLastGameData(std::string* problem) {
    Log::Info("【RECOVER LOADING】");
    if (lastAutoSavedGod == GOD::NONE) {
        Log::Info("No last auto-saved god name! -> not loading");
        if (problem) *problem = "no last automatically saved game";
        return false;
    }
    return LoadCheckedGameData(lastAutoSavedGod, true, problem);
}

bool GameDataController::DeleteSavedData(GOD deleting_god) {
    return saves_ && saves_->DeleteSavedData(deleting_god);
}

void GameDataController::DeleteSavedNewGodData() {
    DeleteSavedData(GOD::NEWGOD_1);
}

void GameDataController::DeleteAllSavedData() {
    if (saves_) saves_->DeleteAllSavedData();
}

void GameDataController::DeleteAllSavedDataGod() {
    Log::Info("Deleting all GOD saved data / Setting game version to 0");
    // The result of each deletion is ignored, so a god without a saved game does not stop the
    // loop. The values 0 to 31 cover the whole GOD enumeration.
    for (int32_t v = 0; v < kGodCount; ++v) DeleteSavedData(static_cast<GOD>(v));
    // Changes the number in memory only; this method does not write the settings.
    versionNumber = 0;
}

// ---------------------------------------------------------------------------------------------
// The transfer file

std::string GameDataController::GetSaveDataES3FileName(const std::string& nid) {
    // Asking for the name has a side effect: an ID that is passed in becomes the player's ID and
    // is used by later calls. An empty one leaves the stored ID in place. With "abc" the name is
    // "TQ_PlayerGameDataES3_abc.es3".
    if (!nid.empty()) playerNetworkID = nid;
    return "TQ_PlayerGameDataES3_" + playerNetworkID + ".es3";
}

bool GameDataController::SaveSettingsES3(engine::ITransferFile& file) {
    return saves_ && saves_->SaveSettingsES3(file);
}

void GameDataController::LoadSettingsES3(const engine::ITransferFile& file) {
    if (saves_) saves_->LoadSettingsES3(file);
}

bool GameDataController::SaveGameDataToFileES3(engine::ITransferFile& file,
                                               const std::string& tagname) {
    return saves_ && saves_->SaveGameDataToFileES3(file, tagname);
}

// Returns nothing, so a caller cannot learn from this call whether anything was loaded.
void GameDataController::LoadGameDataFromFileES3(engine::ITransferFile& file,
                                                 const std::string& tagname) {
    if (saves_) saves_->LoadGameDataFromFileES3(file, tagname);
}

bool GameDataController::SavedDataExistsES3(GOD checking_god,
                                            const engine::ITransferFile& file) const {
    return saves_ && saves_->SavedDataExistsES3(checking_god, file);
}

bool GameDataController::SaveGameDataES3() {
    // There is no parameter for the reason, so it only reaches the log.
    if (!saves_) return Refused("Transfer file not saved", nullptr);
    return saves_->SaveGameDataES3();
}

bool GameDataController::CopyStoredGameES3(engine::ITransferFile& file, GOD god) {
    return saves_ && saves_->CopyStoredGameES3(file, god);
}

bool GameDataController::LoadGameDataES3() {
    if (!saves_) return Refused("Transfer file not unpacked", nullptr);
    return saves_->LoadGameDataES3();
}

// Unpacks under the current playerNetworkID. The error text is dropped, so callers that want to
// show a reason should use the overload that takes one.
bool GameDataController::LoadGameDataES3(const engine::ITransferFile& downloaded) {
    std::string error;
    return LoadGameDataES3(downloaded, playerNetworkID, error);
}

bool GameDataController::CheckGameDataES3(const engine::ITransferFile& downloaded,
                                          std::string& error) {
    if (!saves_) {
        // Sets the reason without logging it, unlike LoadGameDataES3 below, which does both.
        error = kNoSaves;
        return false;
    }
    return saves_->CheckGameDataES3(downloaded, error);
}

bool GameDataController::LoadGameDataES3(const engine::ITransferFile& downloaded,
                                         const std::string& nid, std::string& error) {
    if (!saves_) {
        error = kNoSaves;
        return Refused("Transfer file not unpacked", nullptr);
    }
    return saves_->LoadGameDataES3(downloaded, nid, error);
}

bool GameDataController::SavePasscodeES3(int32_t passcode) {
    return saves_ && saves_->SavePasscodeES3(passcode);
}

int32_t GameDataController::GetPasscodeES3(const std::string& filename) {
    // -1 is the answer when no saves are installed, so callers must not compare it with a passcode
    // that was entered.
    return saves_ ? saves_->GetPasscodeES3(filename) : -1;
}

}  // namespace talvenor::game
