#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Types.h"
#include "game/gods/EnhancingParametersData.h"
#include "game/world/Enums.h"
#include "game/world/RegionByYearData.h"

namespace talvenor::game {

class GameDataController;
class ChronologyTableController;
class OccupiedRegionController;
class RegionData;
class ItemData;
class ItemList;
class GodSceneEvents;
struct GodContent;

// One national god. Its territory is not stored here: it is the set of normal rectangles whose
// occupant is this god, and everything that depends on territory is derived from that set.
class GodData : public engine::Behaviour {
  public:
    GodData();
    ~GodData() override;

    // ---- fields, in the order the game's records list them ----
    GameDataController* gdc = nullptr;
    ItemList* itemList = nullptr;
    GodSceneEvents* sceneEvents = nullptr;  // stands in for the table view's ForceMove as well
    std::string nameJapanese;
    std::string nameEnglish;
    engine::Color color{1, 1, 1, 1};
    GOD god = GOD::NONE;
    GOD imageGod = GOD::NONE;
    REGION_ID originRegionID = REGION_ID::NONE;
    std::vector<GOD_TITLE> titles;
    BGM mainBGM = BGM::NONE;
    int32_t heart = 0;
    int32_t gold = 0;
    int32_t economy = 0;
    int32_t regionAmount = 0;
    int32_t territorialBattleOffense = 0;
    int32_t chronicalBattleOffense = 0;
    int32_t intellect = 0;
    int32_t speed = 0;
    int32_t enhancementStoneAmount = 0;
    int32_t experience = 0;
    int32_t fromYear = kNoFromYear;
    int32_t bonusTerritorialBattleOffense = 0;
    int32_t bonusChronicalBattleOffense = 0;
    int32_t bonusIntellect = 0;
    int32_t bonusSpeed = 0;
    int32_t maxTerritorialBattleOffense = 125;
    int32_t maxChronicalBattleOffense = 125;
    int32_t maxIntellect = 125;
    int32_t maxSpeed = 125;
    int32_t maxHeart = 999;
    int32_t maxGold = 999;  // stored only; the effective limit is GetMaxGold()
    int32_t maxEnhancementStoneAmount = 99;
    COMMAND commandInProgress = COMMAND::NONE;
    COMMAND previousCIP = COMMAND::NONE;
    float secPassedFromLastIncome = 0;
    float totalIncreasedParameterAmount = 0;
    float totalSecsPassedInCommand = 0;
    float secsLeftUntilNextCommand = 0;
    float totalParameterIncreaseAmountPerCommand = 0;
    float totalSecsPerCommand = 0;
    int32_t initialCommandParameterAmount = 0;
    OccupiedRegionController* expandingORCObject = nullptr;
    int32_t goldToConsumeInThisCommand = 0;
    bool enhanceCommandSpeed = false;
    ChronologyTableController* ctc = nullptr;
    int32_t godGrade = 0;
    float baseTerrBattle = 3;
    float baseChrnBattle = 3;
    float baseIntellect = 3;
    float baseSpeed = 3;
    engine::Vec2 originPos{};
    bool battleBlinking = false;
    ItemData* itemDataEquipWeapon = nullptr;
    float battleCount = 0;
    float paralyzedCount = 0;
    int32_t battlingRegionAmount = 0;
    bool occupyingBlankRegionInBattle = false;
    ItemData* enhancingItemData = nullptr;
    int32_t swordAmount = 0;
    EnhancingParametersData enhancingParametersData;
    int32_t blinkFactor = 1;
    engine::Color blinkColor{1, 1, 1, 1};
    float dColor = 0;
    float d_time = 0;
    float d_red = 0;
    float d_green = 0;
    float d_blue = 0;
    float income = 0;
    float sec_needed_per_income = 0;
    std::vector<OccupiedRegionController*> thisGodORCList;
    std::vector<OccupiedRegionController*> enemyGodORCList;

    static constexpr int32_t kNoFromYear = 5000;
    static constexpr int32_t kNoToYear = -5000;
    static constexpr int32_t kMaxExperience = 9999;
    static constexpr int32_t kGoldFloorOfMaxGold = 999;
    static constexpr int32_t kEconomyFloorOfCeiling = 100;

    // ---- engine ----
    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    // Finds the scene's controller, table, item registry and scene events. Start does it; a
    // caller that builds gods outside a running scene can call it directly.
    void LinkScene();
    // Takes the authored values of one god (names, colour, portrait, origin, music, base values,
    // maxima).
    void ApplyContent(const GodContent& content);

    // ---- parameters ----
    int32_t GetTerritorialBattleOffense(bool raw_data) const;
    int32_t GetChronicalBattleOffense(bool raw_data) const;
    int32_t GetIntellect(bool raw_data) const;
    int32_t GetSpeed(bool raw_data) const;
    int32_t GetMaxTerrOffense(bool raw_data) const;
    int32_t GetMaxChrnOffense(bool raw_data) const;
    int32_t GetMaxIntellect(bool raw_data) const;
    int32_t GetMaxSpeed(bool raw_data) const;
    int32_t GetHeart() const { return heart; }
    int32_t GetGold() const { return gold; }
    int32_t GetEconomy() const { return economy; }
    int32_t GetRegionAmount() const { return regionAmount; }
    int32_t GetMaxHeart() const { return maxHeart; }
    int32_t GetEnhancementStoneAmount() const { return enhancementStoneAmount; }
    int32_t GetMaxEnhancementStoneAmount() const { return maxEnhancementStoneAmount; }
    int32_t GetMaxGold() const;
    // Refreshes the region amount first: the ceiling follows the territory.
    int32_t GetMaxRegionParameterAmount();

    void SetHeart(int32_t v);
    void AddHeart(int32_t delta);
    void SetGold(int32_t v);
    void AddGold(int32_t delta);
    void SetEconomy(int32_t v);
    void AddEconomy(int32_t delta);
    void SetTerritorialBattleOffense(int32_t v);
    void SetChronicalBattleOffense(int32_t v);
    void SetIntellect(int32_t v);
    void SetSpeed(int32_t v);
    void AddTerritorialBattleOffense(int32_t delta);
    void AddChronicalBattleOffense(int32_t delta);
    void AddIntellect(int32_t delta);
    void AddSpeed(int32_t delta);
    void SetEnhancementStoneAmount(int32_t amount);
    void AddEnhancementStoneAmount(int32_t n);
    void AddExp(int32_t value);

    // ---- derived quantities ----
    void UpdateRegionAmount();
    void UpdateOriginRegion();
    void CalculateTitleAndBonusParameters();
    void UpdateSwordAmount();
    void UpdateFromYear();
    int32_t GetTotalParameter() const;
    int32_t GetRegionRank() const;
    int32_t GetEconomyRank() const;
    int32_t GetTotalParameterRank() const;
    int32_t GetSwordAmountRank() const;
    std::vector<GodData*> SortAndCreateGDList(GODLIST_SORT_KEY sort_key) const;
    // The number a list or a rank of gods is ordered by; 0 for the keys that order by nothing.
    int32_t SortValue(GODLIST_SORT_KEY key) const;
    int32_t GetFromYear();
    int32_t GetToYear() const;
    engine::Vec2 GetCenterPos() const;
    void ForceMoveToCenter();
    bool IsNewGod() const;
    float GetColonizeRatio() const;
    // How many years this god reaches into the column when it colonizes there.
    int32_t GetYearsColonizable(const RegionData& rd) const;
    void SetToDead();
    bool IsPlayerGod() const;
    // This god's normal rectangles, as the controller lists them.
    std::vector<OccupiedRegionController*> GetNormalORCList() const;

    // Gold per 100 seconds for an economy and a heart: economy above heart pays 150 on top.
    static int32_t ComputeIncome(int32_t economy, int32_t heart);

    // ---- commands (their quotes and runs are in GodCommands.h) ----
    // Whether the command can be chosen now, as its quote with no amount answers.
    bool CanDevelop();
    bool CanIncreaseHeart() const;
    bool CanColonize() const;
    bool CanBattle() const;
    int32_t GetGoldNeededToBattle() const { return heart; }
    int32_t GetGoldAmountNeededToBattle() const { return heart; }
    // The raise the gold of the command in progress buys, or that `gold` would buy.
    int32_t GetDevelopmentAmount() const {
        return GetDevelopmentAmount(goldToConsumeInThisCommand);
    }
    int32_t GetHeartIncreaseAmount() const {
        return GetHeartIncreaseAmount(goldToConsumeInThisCommand);
    }
    int32_t GetDevelopmentAmount(int32_t gold) const;
    int32_t GetHeartIncreaseAmount(int32_t gold) const;
    float GetTotalSecsForCommand() const;

    // Develop, IncreaseHeart and Search run sped up when enhanceCommandSpeed is set on entry: the
    // main scene copies its dialog's toggle there for the player, the automatic player sets it
    // from its own draw. Neither the guard nor the stock is checked again here.
    void Develop();
    void IncreaseHeart();
    void Search();
    void Rest();
    void SetAfterBattle();
    void ResetHeartIncreaseAfterBattle();
    void IncreaseParameter();
    void ProcessAbilityParameterIncrease();
    ItemData* GetAndProcessSearchResult();
    // Enhancement (GodDataEnhance.cpp): the price is paid at once; the raise comes on completion.
    void EnhanceAbilityParameters();
    void EnhanceWeapon(COMMAND c, ItemData* id, int32_t gold_amount);

    // ---- colonization (GodDataColonize.cpp) ----
    // Candidate cells over the table's stored occupancy: west to east, then by year, no repeats.
    std::vector<RegionByYearData> CreateColonizableRBYDataList() const;
    bool IsColonizableVerticalCheck(REGION_ID rid, int32_t year) const;
    static bool ContainsRegionID(REGION_ID rid, const std::vector<RegionByYearData>& rbyd_list);
    static bool ContainsRBYData(const RegionByYearData& rby_data,
                                const std::vector<RegionByYearData>& rbyd_list);
    // Refreshes the occupancy first; the strips are shown only for the player's god.
    std::vector<OccupiedRegionController*> CreateOccupiedRegionsToChooseFrom();
    OccupiedRegionController* CreateNewORCToChooseFromObject();
    // Pays goldToConsumeInThisCommand and starts COLONIZE over the range; the caller checked gold.
    void Colonize(OccupiedRegionController& orcToColonize);
    void CreateExpandingORC(const OccupiedRegionController& orc);
    void DestroyExpandingORC();
    void CreateORObjectfromExpandingObj();
    OccupiedRegionController* CreateNewORObject(REGION_ID rid, int32_t from_year, int32_t to_year);
    void CheckAndMergeOccupiedRegions();
    // One merging pass; true when it removed a rectangle, so another pass is needed.
    bool mergeOR(std::vector<OccupiedRegionController*>& orc_list);

    // ---- battle fields and territory transfer (GodDataBattleField.cpp) ----
    bool CanBattleWith(GOD enemy_god) const;
    bool CanTerritorialBattleWith(GOD enemy_god) const;
    bool CanChronicalBattleWith(GOD enemy_god) const;
    std::vector<OccupiedRegionController*> CreateTerritorialBattleFieldORCs(GOD enemy_god);
    std::vector<OccupiedRegionController*> CreateChronicalBattleFieldORCs(GOD enemy_god);
    std::vector<RegionByYearData> CreateBattleFieldRBYDList(GOD enemy_god);
    bool IsInvadable(const RegionByYearData& rbyd) const;
    bool IsOccupiedByThisGod(REGION_ID rid, int32_t year) const;
    bool IsOccupiedByEnemyGod(REGION_ID rid, int32_t year) const;
    OccupiedRegionController* CreateNewBattleFieldOR();
    // The battle-field rectangles whose attacker is this god.
    std::vector<OccupiedRegionController*> GetBattlingORCs() const;
    int32_t GetInvadingRegionAmount() const;
    // This god invades or defends in a battle that either battle controller is fighting.
    bool IsBattling() const;
    void ShowBattlingIcon(const GodData& enemy_gd);
    void ForceMoveToBattlingCenter();
    // Shrinks this invader's battle field to its won share (battlingRegionAmount). Any battle
    // controller with GetTotalBattlingRegion(), chronicalBattle and invadedGD will do.
    template <class BattleControllerT>
    void ResizeBattlingOR(const BattleControllerT& bc) {
        ResizeBattlingOR(bc.GetTotalBattlingRegion(), bc.chronicalBattle, *bc.invadedGD);
    }
    void ResizeBattlingOR(int32_t total_battling_region, bool chronical_battle,
                          const GodData& invaded_gd);
    bool IsAdjasentInTop(const OccupiedRegionController& orc) const;
    bool IsAdjasentInBottom(const OccupiedRegionController& orc) const;
    void SubtractAndMergeBattleRegions(GodData& invaded_gd);
    bool SubtractInvadedGodORAfterBattle(GodData& invaded_gd);
    void CreateGainedORByInvaderGodAfterBattle();

    // Asks the automatic player for this god's next command.
    void ProcessAITurn();

    // ---- texts ----
    // Content's shorter names for a narrow place (the table's labels); empty when the name is
    // short already. Not saved: they follow the content, as the god's own names do.
    std::string shortNameJapanese, shortNameEnglish;
    std::string GetNameText() const;
    // The short name in the current language, or the name itself when there is none.
    std::string GetShortNameText() const;
    std::string GetHistoryTitleText(bool with_name);
    std::string GetHistoryContentText();
    std::string GetMaxTerritoryString() const;
    std::string GetRegionString(const std::vector<REGION_ID>& ridList) const;
    std::string GetTitlesString();
    std::string GetCommandInProgressText() const;

    // The per-frame tick; Update runs it with the frame's seconds.
    void Tick(float dt);

  private:
    bool InJapanese() const;
    void SpendSpeedUpStone();
    float BaseCommandSecs() const;
    void StartTimedCommand(COMMAND c, float secs);
    bool AdvanceCommand(float dt);
    void Blink();
    void AccrueIncome();
    void RunCommandTimers();
    void CompleteEnhancement();
    void CompleteColonize();
    void RunTurnEnd();
    int32_t LastEqualRank(GODLIST_SORT_KEY key) const;

    bool blinkColorCopied_ = false;
};

}  // namespace talvenor::game
