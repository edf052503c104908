#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Scene.h"
#include "engine/Types.h"
#include "engine/services/IDeviceInfo.h"
#include "game/world/Enums.h"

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
    engine::Node* mainCanvasObj = nullptr;
    engine::Node* msgBoxCenterParentObj = nullptr;
    int32_t orbAmount = 0;
    engine::LocalDateTime dateTimeLastOrbObtained{1900, 1, 1, 0, 0, 0};
    int32_t savedFileGameVersion = 0;

    // --- Lifecycle ------------------------------------------------------------------------------
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // --- God registry ---------------------------------------------------------------------------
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

    // --- Settings (the stored keys and the flows belong to the saved-game code) -----------------
    void SaveSettings();
    void LoadSettings();

    static constexpr float kFadeSeconds = 0.3f;

  private:
    // Everything the scene made before its first frame exists now.
    void AfterSceneStart();
    engine::Routine OpenLoadCharacterDataMsgBoxRoutine();
    engine::Node* CreateScreen(const engine::NodeTemplate& tpl) const;
};

}  // namespace talvenor::game
