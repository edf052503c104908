#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Scene.h"
#include "engine/Types.h"
#include "engine/services/IDeviceInfo.h"
#include "game/world/Enums.h"
#include "game/world/GameSaves.h"
#include "game/world/GodRegistry.h"

namespace talvenor::engine {
class ITransferFile;
}  // namespace talvenor::engine

namespace talvenor::game {

class GodData;
class ItemData;
class ItemList;
class InterSceneParameters;
class RegionData;
class OccupiedRegionController;
class ChronologyTableController;
class MainSceneFlow;
class BattleFlow;
class DialogRegistry;
class SelectModeFlow;
class ScreenFader;
class SoundEffectsPlayer;
class MusicPlayer;
// Owned by later parts of the game; kept here as plain references until those land.
class CharacterImagesController;
class CharacterSpritesController;
class NetworkDataController;
class TutorialsController;
class PinchInOut;

// The one central state object of the main scene: game-wide values, every lookup the other objects
// use, the time-flow rule and the fan-outs over all gods. Lookups search the scene at the moment of
// the call; nothing is cached, so a god or rectangle made or destroyed a moment ago is seen.
class GameDataController : public engine::Behaviour {
  public:
    ~GameDataController() override;

    // --- Fields, in the order the game's data describes them ---------------------------------
    InterSceneParameters* isp = nullptr;
    CharacterImagesController* characterImagesCtr = nullptr;
    CharacterSpritesController* characterSpritesCtr = nullptr;
    MusicPlayer* bgmCtr = nullptr;
    SoundEffectsPlayer* soundEffectsCtr = nullptr;
    bool inJapanese = false;
    GOD lastAutoSavedGod = GOD::NONE;
    NetworkDataController* ndc = nullptr;
    std::string playerNetworkID;
    GAME_LEVEL gameLevel = GAME_LEVEL::NORMAL;
    GodData* playerGodData = nullptr;
    GOD playerGod = GOD::NONE;
    float playedSecs = 0;
    float passedMainSceneSecs = 0;
    float secsUntilNewGodAppearance = 0;
    std::vector<GOD> clearedGodList;
    TutorialsController* tutorialsCtr = nullptr;
    std::vector<TUTORIAL> tutorialsShownList;
    std::vector<REGION_ID> regionIDOrderList{kRegionIdOrderList.begin(), kRegionIdOrderList.end()};
    MainSceneFlow* msc = nullptr;
    SelectModeFlow* selectModeController = nullptr;
    BattleFlow* playerBC = nullptr;
    BattleFlow* nonPlayerBC = nullptr;
    DialogRegistry* mBoxesCtr = nullptr;
    ChronologyTableController* ctc = nullptr;
    // Filled at scene start from the scene's columns, in the order they were made.
    std::vector<RegionData*> regionDataArray;
    bool pinching = false;
    GAME_MODE currentGameMode = GAME_MODE::MAIN;
    engine::Node* occupiedRegionExpand_ParentObj = nullptr;
    engine::Node* occupiedRegions_ParentObj = nullptr;
    engine::NodeTemplate occupiedRegionExpandTemplate;
    engine::NodeTemplate occupiedRegionTemplate;
    std::vector<GodData*> newGDList;
    ItemList* itemList = nullptr;
    ScreenFader* fader = nullptr;
    engine::Node* battleIconObject = nullptr;
    engine::Vec3 battleIconInitialPos;
    PinchInOut* pinchInOut = nullptr;
    engine::Node* loadingTextObj = nullptr;
    int32_t versionNumber = 0;
    engine::NodeTemplate howToPlayTemplate;
    engine::NodeTemplate loadCharacterMsgBoxTemplate;
    engine::NodeTemplate setParameterMsgBoxTemplate;
    // Opens a parameter dialog made from the template for a god (the select mode provides it).
    std::function<void(engine::Node* box, GOD god)> openSetParameterMsgBox;
    engine::Node* mainCanvasObj = nullptr;
    engine::Node* msgBoxCenterParentObj = nullptr;
    int32_t orbAmount = 0;
    engine::LocalDateTime dateTimeLastOrbObtained{1900, 1, 1, 0, 0, 0};
    // Frames a second at most on this device (SettingsFile::kDefaultFrameCap); the window
    // reads the stored value when the game starts.
    int32_t frameCap = 60;
    int32_t savedFileGameVersion = 0;

    // --- Lifecycle ------------------------------------------------------------------------------
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // --- Leaving the app ------------------------------------------------------------------------
    // The app goes to the background (or comes back): the game and the settings are saved when
    // that is safe, and play time stands still while away.
    void OnApplicationPause(bool paused);
    // The player quits: the same save as for the background.
    void OnApplicationQuit();
    // Main mode with the player's god alive and no load under way: a save of the running game
    // is a game the player can resume. In a battle, a load or select mode only the settings are
    // saved, so the last automatic save stays what it was.
    bool SafeToSaveGame() const;
    bool applicationPaused = false;

    // --- God registry ---------------------------------------------------------------------------
    // The installed GodRegistry's (the scene's gods, installed by the scene's builder). Without
    // it the world has no gods: lookups find nobody, lists are empty, a fan-out does nothing.
    void SetGodRegistry(std::unique_ptr<GodRegistry> gods);
    GodRegistry* godRegistry() const { return gods_.get(); }
    GodData* GetGodData(GOD god) const;
    std::vector<GodData*> GetGodDataList() const;
    std::vector<GodData*> GetGodDataListWithoutNewGod() const;
    std::vector<GodData*> GetLiveGodDataList() const;
    std::vector<GodData*> GetDeadGodDataListForColor() const;
    GodData* GetNextAvailableNewGodData() const;
    bool SetNewGodDataColor(GodData* new_gd);
    std::vector<std::string> GetGodNameList() const;

    void UpdateAllGodOriginRegion();
    void UpdateAllGodRegionAmount();
    void UpdateAllGodRegionAmountOriginAndBonusParameters();
    void UpdateAllGodSwordAmount();
    void BattleBlinkOff();
    // What the world reads of a god; nobody's view for no god.
    GodView GetGodView(const GodData* gd) const;
    std::string GetGodNameText(const GodData* gd) const;
    int32_t GetYearsColonizable(const GodData& gd, const RegionData& rd) const;

    // --- Region columns -------------------------------------------------------------------------
    RegionData* GetRegionDataFromRegionID(REGION_ID region_id) const;
    REGION_ID GetRegionIDInLeft(REGION_ID rid) const;
    REGION_ID GetRegionIDInRight(REGION_ID rid) const;
    RegionData* GetRegionDataInLeft(REGION_ID rid) const;
    RegionData* GetRegionDataInRight(REGION_ID rid) const;

    // --- Rectangles -----------------------------------------------------------------------------
    std::vector<OccupiedRegionController*> GetNormalORCList(GOD god) const;
    std::vector<OccupiedRegionController*> GetAllNormalORCList() const;
    std::vector<OccupiedRegionController*> SortORCFromLeftToRight(
        const std::vector<OccupiedRegionController*>& list_original) const;
    std::vector<OccupiedRegionController*> SortORCFromRightToLeft(
        const std::vector<OccupiedRegionController*>& list_original) const;

    // --- Items ----------------------------------------------------------------------------------
    std::vector<ItemData*> GetOwnedWeaponsList(GOD god) const;
    std::vector<ItemData*> GetOwnedBooksList(GOD god) const;

    // --- Time and mode --------------------------------------------------------------------------
    bool TimeFlowHalted() const;
    void StartMainMode();

    // --- Cleared gods and orbs ------------------------------------------------------------------
    void AddClearedGod(GOD cleared_god);
    int32_t GetClearedGodAmount() const;
    bool CheckGodCleared(GOD checking_god) const;
    std::string GetCrownAmountText() const;
    int32_t GetOrbAmount() const { return orbAmount; }
    void SetOrbAmount(int32_t value) { orbAmount = value; }
    void AddOrbAmount(int32_t value);

    // --- Texts of enumeration values ------------------------------------------------------------
    std::string GetRegionNameString(REGION region) const;
    std::string GetYearString(int32_t year) const;
    std::string GetCenturyString(int32_t year) const;
    std::string GetTitleString(GOD_TITLE title) const;
    std::string GetGameLevelText(GAME_LEVEL game_lv) const;
    std::string GetEnhanceCommandString(COMMAND c) const;

    // --- Sound and music ------------------------------------------------------------------------
    void PlayOKSound();
    void PlayCancelSound();
    void PlayNotificationSound();
    void PlayChangeSound();
    void PlayDeadSound();
    void StopBGM();
    void StopAllBGMandSounds();
    void PlayMainBGM();

    // --- Screen ---------------------------------------------------------------------------------
    void FadeOut();
    void FadeIn();
    void FadeOut(float sec);
    void FadeIn(float sec);
    void ShowLoadingText();
    void HideLoadingText();
    void HideBattlingIcon();
    engine::Node* OpenHowToPlay();
    engine::Node* CreateLoadCharacterMsgBox();
    void OpenLoadCharacterDataMsgBox();
    engine::Node* CreateAndOpenSetParameterMsgBox(GOD god);

    // --- Saving and loading ---------------------------------------------------------------------
    // The store's side of each is the installed GameSaves' (the saved-game format over the
    // runtime's device store and transfer file, installed by the scene's builder). Without it, or
    // without a device store, nothing is stored or read and every running value stays as it is:
    // saves and loads answer false, checks say why, a passcode is -1.
    void SetGameSaves(std::unique_ptr<GameSaves> saves);
    GameSaves* gameSaves() const { return saves_.get(); }
    void SaveSettings();
    void LoadSettings();

    // The automatic save: the running game to the player's god's own game file.
    bool SaveGameData();
    // An automatic save a moment later (a new game is on disk from its first seconds). Asked for
    // here, so that deleting the game can call it off.
    void InvokeAutoSave(float secs);
    void CancelPendingAutoSaves();
    // While held, no game is saved: the player's god's game is being deleted, and a save written
    // now would bring it back. Deleting cancels the pending automatic saves and holds the rest.
    void HoldGameSaves(bool hold);
    bool GameSavesHeld() const { return gameSavesHeld_; }
    // Slot 0 is the automatic save; 1 to 4 are the save slots.
    bool SaveGameData(int32_t index);
    // The settings and the whole game in one transaction of the store: all of it or none.
    bool SaveGameDataToFile(const std::string& filename);
    // A slot load never restarts main mode; play goes on in the current mode.
    bool LoadGameData(int32_t index);
    bool LoadGameData(GOD god, bool start_main_mode);
    bool LoadGameDataFromFile(const std::string& filename, bool start_main_mode);
    bool SavedDataExists(GOD checking_god);
    static std::string GetSavedDataFileName(GOD player_god);
    static std::string GetSlotFileName(int32_t index);
    bool SaveGodData(const std::string& filename);
    void LoadGodData(const std::string& filename);

    // A god's own game, checked whole first: a damaged file, or one played as another god, is
    // refused (false, the reason in `problem`) and the running scene stays exactly as it was.
    bool LoadCheckedGameData(GOD god, bool start_main_mode, std::string* problem = nullptr);
    // Resumes the last automatically saved game, checked as above; false when nothing loaded.
    bool RecoverLastGameData(std::string* problem = nullptr);
    // New Game Plus: the player's god becomes `isp->godForNewGamePlus`, and its carried strength
    // and every sword's state come from its game file (owners cleared). False, with the reason
    // in `problem`, when that file is missing or damaged; nothing is changed then.
    bool LoadNewGamePlusGodData(std::string* problem = nullptr);
    // The catalogue's item names, in order (the values a check of a saved game looks for).
    std::vector<std::string> CatalogueItemNames() const;
    // True once no file of the god's game is left (also when there was none).
    bool DeleteSavedData(GOD deleting_god);
    void DeleteSavedNewGodData();
    void DeleteAllSavedData();
    void DeleteAllSavedDataGod();

    // --- The transfer file --------------------------------------------------------------------
    // The runtime's transfer file is the working copy; it lives on disk in `transferFolder`
    // under GetSaveDataES3FileName.
    std::filesystem::path transferFolder;
    // A non-empty `nid` becomes the player's network ID first.
    std::string GetSaveDataES3FileName(const std::string& nid);
    // Fills the transfer file with the settings and every god's stored game, copied from the
    // store: the running game is not touched. Saves it to disk.
    bool SaveGameDataES3();
    // One god's stored game into `file` (nothing when it has none); SaveGameDataES3 is the
    // settings and this for every god. An upload copies one god a frame with it.
    bool CopyStoredGameES3(engine::ITransferFile& file, GOD god);
    // Checks the whole transfer file of the current network ID, then replaces the settings and
    // the stored game of every god it holds in one transaction. A file that fails the check
    // changes nothing.
    bool LoadGameDataES3();
    // Unpacks a transfer file already in memory (LoadGameDataES3 reads it from disk first).
    bool LoadGameDataES3(const engine::ITransferFile& file);
    // The same, for a download: the device's own saves ("TQ_Data_" files) are replaced in the
    // same transaction, and a non-empty `nid` becomes the player's network ID. On failure the
    // store and the running scene are as they were and `error` says why.
    bool LoadGameDataES3(const engine::ITransferFile& file, const std::string& nid,
                         std::string& error);
    // Whether a transfer file can be unpacked: settings of their types, not from a newer
    // version, at least one saved game, every saved game complete and under its own god.
    bool CheckGameDataES3(const engine::ITransferFile& file, std::string& error);
    bool SaveSettingsES3(engine::ITransferFile& file);
    void LoadSettingsES3(const engine::ITransferFile& file);
    bool SaveGameDataToFileES3(engine::ITransferFile& file, const std::string& tagname);
    void LoadGameDataFromFileES3(engine::ITransferFile& file, const std::string& tagname);
    bool SavedDataExistsES3(GOD checking_god, const engine::ITransferFile& file) const;
    bool SavePasscodeES3(int32_t passcode);
    // -1 when the file or its passcode is missing. An empty name is the current ID's file.
    int32_t GetPasscodeES3(const std::string& filename);

    static constexpr float kFadeSeconds = 0.3f;

  private:
    bool gameSavesHeld_ = false;
    uint64_t autoSaveGeneration_ = 0;
    std::unique_ptr<GameSaves> saves_;
    std::unique_ptr<GodRegistry> gods_;
    // Everything the scene made before its first frame exists now.
    void AfterSceneStart();
    engine::Routine OpenLoadCharacterDataMsgBoxRoutine();
    engine::Node* CreateScreen(const engine::NodeTemplate& tpl) const;
};

}  // namespace talvenor::game
