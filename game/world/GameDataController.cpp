#include "game/world/GameDataController.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/services/IDeviceStore.h"
#include "engine/services/ITransferFile.h"
#include "game/gods/GodData.h"
#include "game/persistence/EnumEntry.h"
#include "game/persistence/GameFileAccess.h"
#include "game/persistence/SavedGameCheck.h"
#include "game/persistence/SavedGameIO.h"
#include "game/persistence/SettingsFile.h"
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
    isp = runtime().FindBehaviour<InterSceneParameters>();
    if (!ctc) ctc = scene()->FindBehaviour<ChronologyTableController>();
    if (!itemList) itemList = scene()->FindBehaviour<ItemList>();
    regionDataArray = scene()->FindBehaviours<RegionData>();

    versionNumber = isp ? isp->version : kVersionNumber;
    playerGodData = GetGodData(playerGod);

    const auto* device = runtime().Get<engine::IDeviceInfo>();
    inJapanese = device && device->SystemLanguage() == "ja";

    LoadSettings();

    // The rest waits until every object of the scene has started.
    Invoke([this] { AfterSceneStart(); }, 0);
}

void GameDataController::AfterSceneStart() {
    if (battleIconObject) battleIconInitialPos = battleIconObject->localPosition;
    if (selectModeController) selectModeController->StartSelectMode();
    HideLoadingText();
}

void GameDataController::Update(float dt) {
    // Play time counts in every mode, halted or not, but not while the app is away.
    if (!applicationPaused) playedSecs += dt;
}

bool GameDataController::SafeToSaveGame() const {
    if (currentGameMode != GAME_MODE::MAIN || playerGod == GOD::NONE) return false;
    if (!playerGodData || playerGodData->commandInProgress == COMMAND::DEAD) return false;
    // The loading caption is up from the tap that asks for a load until the load is done.
    if (loadingTextObj && loadingTextObj->ActiveInHierarchy()) return false;
    return true;
}

void GameDataController::OnApplicationPause(bool paused) {
    applicationPaused = paused;
    if (!paused) return;
    Log::Info("The app goes to the background");
    if (SafeToSaveGame())
        SaveGameData();
    else
        SaveSettings();
}

void GameDataController::OnApplicationQuit() {
    Log::Info("The app is quitting");
    if (SafeToSaveGame())
        SaveGameData();
    else
        SaveSettings();
}

void GameDataController::OnDestroy() {
    SaveSettings();
}

// ---------------------------------------------------------------------------------------------
// God registry

GodData* GameDataController::GetGodData(GOD god) const {
    // An inert object may carry NONE; asking for nobody finds nobody.
    if (god == GOD::NONE) return nullptr;
    for (GodData* gd : scene()->FindBehaviours<GodData>())
        if (gd->god == god) return gd;
    return nullptr;
}

std::vector<GodData*> GameDataController::GetGodDataList() const {
    std::vector<GodData*> list;
    for (GodData* gd : scene()->FindBehaviours<GodData>())
        if (gd->god != GOD::NONE) list.push_back(gd);
    return list;
}

std::vector<GodData*> GameDataController::GetGodDataListWithoutNewGod() const {
    std::vector<GodData*> list;
    for (GodData* gd : GetGodDataList())
        if (!gd->IsNewGod()) list.push_back(gd);
    return list;
}

std::vector<GodData*> GameDataController::GetLiveGodDataList() const {
    std::vector<GodData*> list;
    for (GodData* gd : GetGodDataList())
        if (gd->commandInProgress != COMMAND::DEAD) list.push_back(gd);
    Log::Info("Live god amount = " + std::to_string(list.size()));
    return list;
}

std::vector<GodData*> GameDataController::GetDeadGodDataListForColor() const {
    std::vector<GodData*> list;
    for (GodData* gd : scene()->FindBehaviours<GodData>()) {
        // The inert NONE object is no god and has no colour or portrait to hand on.
        if (gd->god == GOD::NONE || gd->commandInProgress != COMMAND::DEAD) continue;
        // Black marks a colour that has already been handed to a created god.
        const bool black = gd->color.r == 0 && gd->color.g == 0 && gd->color.b == 0;
        if (black || gd->IsNewGod()) continue;
        list.push_back(gd);
    }
    return list;
}

GodData* GameDataController::GetNextAvailableNewGodData() const {
    for (GodData* gd : newGDList)
        if (gd && gd->commandInProgress == COMMAND::DEAD) return gd;
    Log::Info("No available new god left!");
    return nullptr;
}

bool GameDataController::SetNewGodDataColor(GodData* new_gd) {
    if (!new_gd) return false;
    // The player's own created god keeps the colour the player chose.
    if (new_gd->god == GOD::NEWGOD_1) return true;

    std::vector<GodData*> dead = GetDeadGodDataListForColor();
    if (dead.empty()) return false;

    auto* random = runtime().Get<engine::IRandom>();
    const int32_t last = static_cast<int32_t>(dead.size()) - 1;
    const int32_t pick = random ? std::clamp(random->Range(0, last), 0, last) : 0;
    GodData* donor = dead[static_cast<size_t>(pick)];

    new_gd->imageGod = donor->god;
    new_gd->color.r = donor->color.r;
    new_gd->color.g = donor->color.g;
    new_gd->color.b = donor->color.b;
    donor->color.r = donor->color.g = donor->color.b = 0;
    return true;
}

std::vector<std::string> GameDataController::GetGodNameList() const {
    std::vector<std::string> names;
    for (GodData* gd : GetLiveGodDataList()) names.push_back(gd->GetNameText());
    return names;
}

void GameDataController::UpdateAllGodOriginRegion() {
    for (GodData* gd : scene()->FindBehaviours<GodData>()) gd->UpdateOriginRegion();
}

void GameDataController::UpdateAllGodRegionAmount() {
    for (GodData* gd : scene()->FindBehaviours<GodData>()) gd->UpdateRegionAmount();
}

void GameDataController::UpdateAllGodRegionAmountOriginAndBonusParameters() {
    for (GodData* gd : scene()->FindBehaviours<GodData>()) {
        gd->UpdateRegionAmount();
        gd->UpdateOriginRegion();
        gd->CalculateTitleAndBonusParameters();
    }
}

void GameDataController::UpdateAllGodSwordAmount() {
    for (GodData* gd : scene()->FindBehaviours<GodData>()) gd->UpdateSwordAmount();
}

void GameDataController::BattleBlinkOff() {
    for (GodData* gd : GetGodDataList()) gd->battleBlinking = false;
}

// ---------------------------------------------------------------------------------------------
// Region columns

RegionData* GameDataController::GetRegionDataFromRegionID(REGION_ID region_id) const {
    if (region_id == REGION_ID::NONE) return nullptr;
    for (RegionData* rd : regionDataArray)
        if (rd && rd->regionID == region_id) return rd;
    return nullptr;
}

REGION_ID GameDataController::GetRegionIDInLeft(REGION_ID rid) const {
    if (regionIDOrderList.empty() || rid == regionIDOrderList.front()) return REGION_ID::NONE;
    for (size_t i = 1; i < regionIDOrderList.size(); ++i)
        if (regionIDOrderList[i] == rid) return regionIDOrderList[i - 1];
    return REGION_ID::NONE;
}

REGION_ID GameDataController::GetRegionIDInRight(REGION_ID rid) const {
    if (regionIDOrderList.empty() || rid == regionIDOrderList.back()) return REGION_ID::NONE;
    for (size_t i = 0; i + 1 < regionIDOrderList.size(); ++i)
        if (regionIDOrderList[i] == rid) return regionIDOrderList[i + 1];
    return REGION_ID::NONE;
}

RegionData* GameDataController::GetRegionDataInLeft(REGION_ID rid) const {
    return GetRegionDataFromRegionID(GetRegionIDInLeft(rid));
}

RegionData* GameDataController::GetRegionDataInRight(REGION_ID rid) const {
    return GetRegionDataFromRegionID(GetRegionIDInRight(rid));
}

// ---------------------------------------------------------------------------------------------
// Rectangles

std::vector<OccupiedRegionController*> GameDataController::GetNormalORCList(GOD god) const {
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
    out.reserve(input.size());
    int32_t steps = 0;
    for (REGION_ID rid = first; rid != REGION_ID::NONE && steps <= kRegionColumnCount;
         rid = next(rid), ++steps) {
        for (OccupiedRegionController* orc : input)
            if (orc && orc->occupiedRegionID == rid) out.push_back(orc);
    }
    return out;
}

}  // namespace

std::vector<OccupiedRegionController*> GameDataController::SortORCFromLeftToRight(
    const std::vector<OccupiedRegionController*>& list_original) const {
    return SortAlongColumns(list_original, REGION_ID::NORTH_AFRICA_COAST,
                            [this](REGION_ID r) { return GetRegionIDInRight(r); });
}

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
    const bool dialogOpen = mBoxesCtr && mBoxesCtr->messageBoxOpen;

    if (currentGameMode == GAME_MODE::BATTLE) {
        if (!playerBC) return dialogOpen;
        return playerBC->ACommandButtonIsShowing() || dialogOpen ||
               playerBC->MsgOutputInProgress() || playerBC->IsHalted() || playerBC->addingHeart;
    }

    if (currentGameMode == GAME_MODE::MAIN) {
        if (msc && msc->timeFlowHalted) return true;
        // Without a player's god nothing is running a command, so nothing may flow.
        const COMMAND cip = playerGodData ? playerGodData->commandInProgress : COMMAND::NONE;
        if (cip == COMMAND::NONE) return true;
        if (msc && msc->ACommandButtonIsShowing()) return true;
        if (dialogOpen) return true;
        if (cip == COMMAND::BATTLE_CHOOSING || cip == COMMAND::EXPAND_CHOOSING) return true;
        return (nonPlayerBC && nonPlayerBC->battling) || (playerBC && playerBC->battling);
    }

    return false;
}

void GameDataController::StartMainMode() {
    if (msc) msc->StartMainMode();
}

// ---------------------------------------------------------------------------------------------
// Cleared gods and orbs

void GameDataController::AddClearedGod(GOD cleared_god) {
    if (IsCreatedGodSlot(cleared_god)) {
        Log::Info("New god is not counted");
        return;
    }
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
    return fmt::format("{} / {}", GetClearedGodAmount(), GetGodDataListWithoutNewGod().size());
}

void GameDataController::AddOrbAmount(int32_t value) {
    orbAmount = std::max(0, orbAmount + value);
}

// ---------------------------------------------------------------------------------------------
// Texts

std::string GameDataController::GetRegionNameString(REGION region) const {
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
    return game::GetGameLevelText(game_lv, gameLevel, inJapanese);
}

std::string GameDataController::GetEnhanceCommandString(COMMAND c) const {
    return game::GetEnhanceCommandString(c, inJapanese);
}

// ---------------------------------------------------------------------------------------------
// Sound and music

void GameDataController::PlayOKSound() {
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
    if (bgmCtr && playerGodData) bgmCtr->PlayBGM(playerGodData->mainBGM);
}

// ---------------------------------------------------------------------------------------------
// Screen

void GameDataController::FadeOut() {
    if (fader) fader->FadeOut(kFadeSeconds);
}

void GameDataController::FadeIn() {
    if (fader) fader->FadeIn(kFadeSeconds);
}

void GameDataController::FadeOut(float sec) {
    Invoke([this] { FadeOut(); }, sec);
}

void GameDataController::FadeIn(float sec) {
    Invoke([this] { FadeIn(); }, sec);
}

void GameDataController::ShowLoadingText() {
    if (loadingTextObj) loadingTextObj->SetActive(true);
}

void GameDataController::HideLoadingText() {
    if (loadingTextObj) loadingTextObj->SetActive(false);
}

void GameDataController::HideBattlingIcon() {
    if (battleIconObject) battleIconObject->localPosition = battleIconInitialPos;
}

engine::Node* GameDataController::CreateScreen(const engine::NodeTemplate& tpl) const {
    if (!tpl) return nullptr;
    engine::Node* parent = mainCanvasObj ? mainCanvasObj : &scene()->canvas();
    engine::Node* screen = scene()->Instantiate(tpl, parent);
    if (!screen) return nullptr;
    screen->localScale = {1, 1};
    screen->localPosition = {0, 0, screen->localPosition.z};
    screen->SetActive(true);
    return screen;
}

// The screens' own controllers open their first page when they start.
engine::Node* GameDataController::OpenHowToPlay() {
    return CreateScreen(howToPlayTemplate);
}

engine::Node* GameDataController::CreateLoadCharacterMsgBox() {
    engine::Node* box = CreateScreen(loadCharacterMsgBoxTemplate);
    if (box && msgBoxCenterParentObj) box->SetParent(msgBoxCenterParentObj, true);
    return box;
}

void GameDataController::OpenLoadCharacterDataMsgBox() {
    StartRoutine(OpenLoadCharacterDataMsgBoxRoutine());
}

engine::Routine GameDataController::OpenLoadCharacterDataMsgBoxRoutine() {
    FadeOut();
    co_await engine::WaitSeconds(0.4);
    CreateLoadCharacterMsgBox();
    FadeIn();
}

engine::Node* GameDataController::CreateAndOpenSetParameterMsgBox(GOD god) {
    engine::Node* box = CreateScreen(setParameterMsgBoxTemplate);
    if (box && msgBoxCenterParentObj) box->SetParent(msgBoxCenterParentObj, true);
    if (box && openSetParameterMsgBox)
        openSetParameterMsgBox(box, god);
    else if (box)
        Log::Error("No way to open the parameter dialog for " + ToName(god));
    return box;
}

// ---------------------------------------------------------------------------------------------
// Saving and loading. The file layouts live in game/persistence; these are the entry points the
// rest of the game calls.

engine::IDeviceStore* GameDataController::DeviceStore() const {
    return runtime().Get<engine::IDeviceStore>();
}

engine::ITransferFile* GameDataController::TransferFile() const {
    return runtime().Get<engine::ITransferFile>();
}

engine::LocalDateTime GameDataController::Now() const {
    const auto* device = runtime().Get<engine::IDeviceInfo>();
    return device ? device->Now() : engine::LocalDateTime{};
}

void GameDataController::SaveSettings() {
    engine::IDeviceStore* store = DeviceStore();
    if (!store) {
        Log::Info("No device store: settings not saved");
        return;
    }
    SettingsFile::Save(*this, *store);
}

void GameDataController::LoadSettings() {
    engine::IDeviceStore* store = DeviceStore();
    if (!store) {
        Log::Info("No device store: settings not loaded");
        return;
    }
    SettingsFile::Load(*this, *store);
}

std::string GameDataController::GetSavedDataFileName(GOD player_god) {
    return "TQ_Data_" + ToName(player_god);
}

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
            if (generation == autoSaveGeneration_) SaveGameData();
        },
        secs);
}

void GameDataController::CancelPendingAutoSaves() {
    ++autoSaveGeneration_;
}

void GameDataController::HoldGameSaves(bool hold) {
    if (hold) CancelPendingAutoSaves();
    gameSavesHeld_ = hold;
}

bool GameDataController::SaveGameData(int32_t index) {
    if (index == 0) return SaveGameData();
    return SaveGameDataToFile(GetSlotFileName(index));
}

bool GameDataController::SaveGameDataToFile(const std::string& filename) {
    Log::Info("【SAVE】Saving game data to " + filename);
    if (gameSavesHeld_) {
        Log::Info("The game is being deleted: not saved");
        return false;
    }
    engine::IDeviceStore* store = DeviceStore();
    if (!store) {
        Log::Info("No device store: game not saved");
        return false;
    }
    // One transaction: a save cut short by a crash or a full disk leaves the previous save whole.
    const bool saved = store->Transaction([&] {
        if (!SettingsFile::Save(*this, *store)) return false;
        DeviceStoreGameFile file(*store, filename);
        return SavedGameIO::Write(*this, file, Now());
    });
    if (!saved) Log::Error("Game not saved: " + filename);
    return saved;
}

bool GameDataController::LoadGameData(int32_t index) {
    return LoadGameDataFromFile(GetSlotFileName(index), false);
}

bool GameDataController::LoadGameData(GOD god, bool start_main_mode) {
    return LoadGameDataFromFile(GetSavedDataFileName(god), start_main_mode);
}

bool GameDataController::LoadGameDataFromFile(const std::string& filename, bool start_main_mode) {
    Log::Info("【LOAD】Loading game data from " + filename);
    engine::IDeviceStore* store = DeviceStore();
    if (!store) {
        Log::Error("No device store: game not loaded");
        return false;
    }
    const bool exists = store->FileExists(filename);
    DeviceStoreGameFile file(*store, filename);
    SavedGameIO::Read(*this, file);
    // The player's sword count is not saved: the top bar would show the game before the load.
    if (playerGodData) playerGodData->UpdateSwordAmount();
    if (start_main_mode) StartMainMode();
    return exists;
}

bool GameDataController::SavedDataExists(GOD checking_god) {
    const std::string filename = GetSavedDataFileName(checking_god);
    Log::Info("Checking if saved data exits: " + filename);
    engine::IDeviceStore* store = DeviceStore();
    return store && store->FileExists(filename);
}

bool GameDataController::SaveGodData(const std::string& filename) {
    engine::IDeviceStore* store = DeviceStore();
    if (!store) return false;
    return store->Transaction([&] {
        DeviceStoreGameFile file(*store, filename);
        return SavedGameIO::WriteGods(*this, file);
    });
}

void GameDataController::LoadGodData(const std::string& filename) {
    engine::IDeviceStore* store = DeviceStore();
    if (!store) return;
    DeviceStoreGameFile file(*store, filename);
    SavedGameIO::ReadGods(*this, file);
}

bool GameDataController::LoadCheckedGameData(GOD god, bool start_main_mode, std::string* problem) {
    engine::IDeviceStore* store = DeviceStore();
    const std::string filename = GetSavedDataFileName(god);
    const std::string why =
        store ? SavedGameProblem(*store, filename, *this, god) : std::string("no device store");
    if (!why.empty()) {
        Log::Error("Game not loaded: " + why);
        if (problem) *problem = why;
        return false;
    }
    // A won or lost game would come back with nothing left to play.
    if (const COMMAND end = SavedGameEnd(*store, filename, god); end != COMMAND::NONE) {
        const std::string ended = filename + " is a game that has ended (" + ToName(end) + ")";
        Log::Error("Game not loaded: " + ended);
        if (problem) *problem = ended;
        return false;
    }
    return LoadGameData(god, start_main_mode);
}

std::vector<std::string> GameDataController::CatalogueItemNames() const {
    std::vector<std::string> names;
    if (itemList)
        for (const auto& item : itemList->itemDataList)
            if (item) names.push_back(item->name);
    return names;
}

bool GameDataController::LoadNewGamePlusGodData(std::string* problem) {
    const GOD god = isp ? isp->godForNewGamePlus : GOD::NONE;
    engine::IDeviceStore* store = DeviceStore();
    GodData* gd = GetGodData(god);
    std::string why;
    if (!store)
        why = "no device store";
    else if (!gd)
        why = "no god " + ToName(god) + " in this game";
    else if (const NewGamePlusCheck check =
                 CheckNewGamePlusSource(*store, god, CatalogueItemNames());
             !check.ok())
        why = check.detail;
    if (!why.empty()) {
        Log::Error("New Game Plus not started: " + why);
        if (problem) *problem = why;
        return false;
    }
    playerGod = god;
    playerGodData = gd;
    return SavedGameIO::LoadForNewGamePlus(*this, *gd, *store);
}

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
    engine::IDeviceStore* store = DeviceStore();
    if (!store) return false;
    const std::string pattern = GetSavedDataFileName(deleting_god) + "*";
    // All the files of the game or none: a game missing its god file would not load.
    const bool committed = store->Transaction([&] {
        for (const std::string& name : store->ListFiles(pattern)) {
            if (!store->DeleteFile(name)) return false;
            Log::Info("Data Deleted: " + name);
        }
        return true;
    });
    const bool gone = committed && store->ListFiles(pattern).empty();
    if (!gone) Log::Error("Game data not deleted: " + pattern);
    return gone;
}

void GameDataController::DeleteSavedNewGodData() {
    DeleteSavedData(GOD::NEWGOD_1);
}

void GameDataController::DeleteAllSavedData() {
    Log::Info("Deleting all INDEX saved data");
    engine::IDeviceStore* store = DeviceStore();
    if (!store) return;
    if (store->FileExists(SettingsFile::kFileName) && store->DeleteFile(SettingsFile::kFileName))
        Log::Info(std::string("Deleted ") + SettingsFile::kFileName);
    for (int32_t n = 0; n <= 4; ++n) {
        const std::string name = GetSlotFileName(n);
        if (store->FileExists(name)) {
            if (store->DeleteFile(name)) Log::Info("Deleted " + name);
        } else {
            Log::Info(name + " does not exits");
        }
    }
}

void GameDataController::DeleteAllSavedDataGod() {
    Log::Info("Deleting all GOD saved data / Setting game version to 0");
    for (int32_t v = 0; v < kGodCount; ++v) DeleteSavedData(static_cast<GOD>(v));
    versionNumber = 0;
}

// ---------------------------------------------------------------------------------------------
// The transfer file

namespace {

std::vector<GOD> GodsOf(const std::vector<GodData*>& list) {
    std::vector<GOD> gods;
    gods.reserve(list.size());
    for (const GodData* gd : list) gods.push_back(gd->god);
    return gods;
}

std::vector<std::string> ItemNamesOf(const ItemList* itemList) {
    return itemList ? itemList->StoredNames() : std::vector<std::string>{};
}

constexpr const char* kPasscodeKey = "passcode";

}  // namespace

std::string GameDataController::GetSaveDataES3FileName(const std::string& nid) {
    if (!nid.empty()) playerNetworkID = nid;
    return "TQ_PlayerGameDataES3_" + playerNetworkID + ".es3";
}

bool GameDataController::SaveSettingsES3(engine::ITransferFile& file) {
    return SettingsFile::Save(*this, file);
}

void GameDataController::LoadSettingsES3(const engine::ITransferFile& file) {
    SettingsFile::Load(*this, file);
}

bool GameDataController::SaveGameDataToFileES3(engine::ITransferFile& file,
                                               const std::string& tagname) {
    Log::Info("【SAVE ES3】Saving game data of " + ToName(playerGod) + " to " +
              GetSaveDataES3FileName("") + " / tag name = " + tagname);
    TransferGameFile access(file, tagname);
    return SavedGameIO::Write(*this, access, Now());
}

void GameDataController::LoadGameDataFromFileES3(engine::ITransferFile& file,
                                                 const std::string& tagname) {
    Log::Info("【LOAD】Loading game data from " + GetSaveDataES3FileName("") +
              " / tag name = " + tagname);
    TransferGameFile access(file, tagname);
    SavedGameIO::Read(*this, access);
    if (playerGodData) playerGodData->UpdateSwordAmount();
}

bool GameDataController::SavedDataExistsES3(GOD checking_god,
                                            const engine::ITransferFile& file) const {
    return file.KeyExists(ToName(checking_god) + SavedGameIO::kPlayerGod);
}

bool GameDataController::SaveGameDataES3() {
    engine::IDeviceStore* store = DeviceStore();
    engine::ITransferFile* file = TransferFile();
    if (!store || !file) {
        Log::Error("No device store or transfer file: nothing to upload");
        return false;
    }
    file->Clear();
    bool ok = SaveSettingsES3(*file);
    Log::Info("Saving game data ES3");
    for (int32_t v = 0; v < kGodCount; ++v) ok &= CopyStoredGameES3(*file, static_cast<GOD>(v));
    const engine::StoreStatus status =
        file->SaveToPath(transferFolder / GetSaveDataES3FileName(""));
    if (!status.ok()) {
        Log::Error(status.message);
        return false;
    }
    return ok;
}

bool GameDataController::CopyStoredGameES3(engine::ITransferFile& file, GOD god) {
    engine::IDeviceStore* store = DeviceStore();
    const std::string filename = GetSavedDataFileName(god);
    if (!store || !store->FileExists(filename)) return true;
    // Each stored game is copied straight from the store: loading it into the scene to copy
    // it would leave the player in the last game copied.
    DeviceStoreGameFile from(*store, filename);
    const auto stored = store->LoadInt(filename, SavedGameIO::kPlayerGod);
    const auto owner =
        stored ? EnumFromStored<GOD>(*stored, filename + "?tag=playerGod") : std::optional<GOD>{};
    if (!owner || *owner == GOD::NONE) {
        Log::Error("Saved game without its god, not uploaded: " + filename);
        return true;
    }
    const std::string tagname = ToName(*owner);
    Log::Info("【SAVE ES3】Saving game data of " + tagname + " to " + GetSaveDataES3FileName("") +
              " / tag name = " + tagname);
    TransferGameFile to(file, tagname);
    return SavedGameIO::Copy(from, to, GodsOf(GetGodDataList()), ItemNamesOf(itemList), Now());
}

bool GameDataController::LoadGameDataES3() {
    engine::ITransferFile* file = TransferFile();
    if (!file) {
        Log::Error("No transfer file: nothing to unpack");
        return false;
    }
    const engine::StoreStatus status =
        file->LoadFromPath(transferFolder / GetSaveDataES3FileName(""));
    if (!status.ok()) {
        Log::Error(status.message);
        return false;
    }
    return LoadGameDataES3(*file);
}

bool GameDataController::LoadGameDataES3(const engine::ITransferFile& downloaded) {
    std::string error;
    return LoadGameDataES3(downloaded, playerNetworkID, error);
}

bool GameDataController::CheckGameDataES3(const engine::ITransferFile& downloaded,
                                          std::string& error) {
    // The reader keys off a non-const file, though it only reads.
    auto& file = const_cast<engine::ITransferFile&>(downloaded);
    const std::vector<GOD> gods = GodsOf(GetGodDataList());
    const std::vector<std::string> items = ItemNamesOf(itemList);

    if (!SettingsFile::Validate(file, error)) return false;
    if (const auto version = file.LoadInt(SettingsFile::kVersionNumber);
        version && *version > kVersionNumber) {
        error = fmt::format("written by a newer version of the game ({})", *version);
        return false;
    }
    // Every record that would be written is checked, NONE's included: a record is written to
    // the game file of the god it names, so one that names no god, or another god, could
    // overwrite a real game.
    int saves = 0;
    for (int32_t v = 0; v < kGodCount; ++v) {
        const auto god = static_cast<GOD>(v);
        if (!SavedDataExistsES3(god, file)) continue;
        if (god == GOD::NONE) {
            error = "holds a saved game without its god";
            return false;
        }
        TransferGameFile access(file, ToName(god));
        if (!SavedGameIO::Validate(access, gods, items, error)) return false;
        const auto owner = file.LoadInt(ToName(god) + SavedGameIO::kPlayerGod);
        if (!owner || *owner != v) {
            error = ToName(god) + "playerGod does not name " + ToName(god);
            return false;
        }
        ++saves;
    }
    if (saves == 0) {
        error = "holds no saved game";
        return false;
    }
    return true;
}

bool GameDataController::LoadGameDataES3(const engine::ITransferFile& downloaded,
                                         const std::string& nid, std::string& error) {
    engine::IDeviceStore* store = DeviceStore();
    if (!store) {
        error = "no device store";
        Log::Error("No device store: transfer not unpacked");
        return false;
    }
    auto& file = const_cast<engine::ITransferFile&>(downloaded);
    const std::vector<GOD> gods = GodsOf(GetGodDataList());
    const std::vector<std::string> items = ItemNamesOf(itemList);

    // Everything is checked before anything changes, so a damaged download costs nothing.
    if (!CheckGameDataES3(file, error)) {
        Log::Error("Transfer file refused, nothing changed: " + error);
        return false;
    }

    // The settings are the only part of the running scene the unpack touches; they are put back
    // when the store refuses, so a failed unpack leaves the scene as it was.
    const auto cleared = clearedGodList;
    const auto tutorials = tutorialsShownList;
    const GOD lastGod = lastAutoSavedGod;
    const std::string ownID = playerNetworkID;
    const int32_t orbs = orbAmount;
    const engine::LocalDateTime lastOrb = dateTimeLastOrbObtained;
    const int32_t version = versionNumber;

    // The device's own saves go in the same transaction as the new ones: a failure at any point
    // keeps every one of them.
    const bool unpacked = store->Transaction([&] {
        for (const std::string& name : store->ListFiles("TQ_Data_*")) {
            Log::Info("Deleting: " + name);
            if (!store->DeleteFile(name)) return false;
        }
        LoadSettingsES3(file);
        if (!nid.empty()) playerNetworkID = nid;
        Log::Info("Extracting game data from ES3 file.");
        bool ok = SettingsFile::Save(*this, *store, false);
        for (int32_t v = 1; ok && v < kGodCount; ++v) {
            const auto god = static_cast<GOD>(v);
            if (!SavedDataExistsES3(god, file)) continue;
            Log::Info("Loading game data of " + ToName(god));
            TransferGameFile from(file, ToName(god));
            DeviceStoreGameFile to(*store, GetSavedDataFileName(god));
            const auto saved = file.LoadDateTime(ToName(god) + SavedGameIO::kGameSavedDateTime);
            ok = SavedGameIO::Copy(from, to, gods, items, saved.value_or(Now()));
        }
        return ok;
    });
    if (!unpacked) {
        clearedGodList = cleared;
        tutorialsShownList = tutorials;
        lastAutoSavedGod = lastGod;
        playerNetworkID = ownID;
        orbAmount = orbs;
        dateTimeLastOrbObtained = lastOrb;
        versionNumber = version;
        error = "the device store refused the new saves";
        Log::Error("Transfer not unpacked; the stored games are as they were");
    }
    return unpacked;
}

bool GameDataController::SavePasscodeES3(int32_t passcode) {
    engine::ITransferFile* file = TransferFile();
    if (!file) return false;
    const std::filesystem::path path = transferFolder / GetSaveDataES3FileName("");
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        const engine::StoreStatus loaded = file->LoadFromPath(path);
        if (!loaded.ok()) {
            Log::Error(loaded.message);
            return false;
        }
    }
    file->SaveInt(kPasscodeKey, passcode);
    const engine::StoreStatus saved = file->SaveToPath(path);
    if (!saved.ok()) Log::Error(saved.message);
    return saved.ok();
}

int32_t GameDataController::GetPasscodeES3(const std::string& filename) {
    const std::string name = filename.empty() ? GetSaveDataES3FileName("") : filename;
    Log::Info("Getting passcode of file: " + name);
    engine::ITransferFile* file = TransferFile();
    const std::filesystem::path path = transferFolder / name;
    std::error_code ec;
    if (!file || !std::filesystem::exists(path, ec)) {
        Log::Error("File does not exist: " + name);
        return -1;
    }
    const engine::StoreStatus loaded = file->LoadFromPath(path);
    if (!loaded.ok()) {
        Log::Error(loaded.message);
        return -1;
    }
    const auto passcode = file->LoadInt(kPasscodeKey);
    if (!passcode) {
        Log::Error("Key does not exist! passcode");
        return -1;
    }
    return *passcode;
}

}  // namespace talvenor::game
