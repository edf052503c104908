#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "game/items/SwordListBattle.h"
#include "game/world/BattleFlow.h"
#include "game/world/Enums.h"
#include "game/world/TextCatalog.h"

namespace talvenor::engine {
class Node;
}

namespace talvenor::game {

class GameDataController;
class GodData;
class ItemData;
class MainSceneFlow;
class DialogRegistry;
class SoundEffectsController;
class TimeGaugeController;
class TutorialsController;
class BattleBottomMsgWindowController;
class BattleCommandButtonsController;
class BattleCommandButtonsEnableDisable;
class BattleTopParameterBoxController;
class BattleEndMsgBox;
class ChooseRetreatAmountMsgBoxController;
class CeaseBattleYesNoMsgBox;
class SavedGameRestorer;
class BattleEffectsPlayer;

// Runs one battle at a time. The scene holds two: `playerBC` fights the player's battles on the
// battle screen in real time, paced by its log; `nonPlayerBC` resolves a battle between two
// automatic gods inside the call that starts it. The same attack, occupation, retreat and end
// code serves both; `playerBattle` chooses between "through the log" and "at once".
class BattleController : public engine::Behaviour, public BattleFlow, public SwordListBattle {
  public:
    explicit BattleController(bool player_battle = false);

    // --- Fields, in the order the game's data describes them --------------------------------
    engine::Node* battleObjects = nullptr;
    // `battling` and `addingHeart` come from BattleFlow.
    bool playerBattle = false;
    GameDataController* gdc = nullptr;
    GodData* godData1 = nullptr;
    GodData* godData2 = nullptr;
    bool playerInvading = false;
    bool endingBattle = false;
    bool timeGaugeHalted = false;
    bool territorialBattle = false;
    bool chronicalBattle = false;
    GodData* invadingGD = nullptr;
    GodData* invadedGD = nullptr;
    GodData* enemyGodData = nullptr;
    BattleTopParameterBoxController* battleTopParameterBoxCtr = nullptr;
    BattleCommandButtonsController* battleCommandButtonsCtr = nullptr;
    BattleCommandButtonsEnableDisable* battleCommandButtonsEnableDisable = nullptr;
    BattleBottomMsgWindowController* bottomMsgWindowCtr = nullptr;
    TimeGaugeController* timeGaugeCtr = nullptr;
    BattleEndMsgBox* battleEndMsgBox = nullptr;
    ChooseRetreatAmountMsgBoxController* chooseRetreatAmountMsgBoxCtr = nullptr;
    DialogRegistry* mBoxesCtr = nullptr;
    CeaseBattleYesNoMsgBox* ceaseBattleYesNoMBCtr = nullptr;
    int32_t blankRegionAmount = 0;
    int32_t invadedGodEconomyBefore = 0;
    float god1DeltaSpeed = 0;
    float god2DeltaSpeed = 0;
    // Restores the last automatic save on a forced end; none in tools and tests.
    SavedGameRestorer* gameStartMBC = nullptr;

    // The player's god plays its own turns by the automatic player (headless simulation).
    bool autoplayPlayer = false;
    // Opens the sword list in equip mode (set at start when the scene has a sword list). Without
    // it the player equips through Equip().
    std::function<void()> openEquipList;

    // Presentation state that the battle screen draws from.
    bool battleScreenShown = false;
    bool paralyzeMarker1Shown = false;
    bool paralyzeMarker2Shown = false;
    bool ovalGod1Blinking = false;
    bool ovalGod2Blinking = false;
    bool heartText1Blinking = false;
    bool heartText2Blinking = false;
    BATTLE_END_TYPE lastEndType = BATTLE_END_TYPE::NONE;
    // Whether the invader won the battle that ended last, by the rule its end announces: a
    // ceased battle is won by keeping land, a battle field emptied is the invader's, and at a
    // heart of 0 the side with heart left wins. A forced end is nobody's win.
    bool InvaderWon() const;
    // What the command progress bar reads while an invading player's after-battle command runs.
    std::string commandProgressText;
    // The screen's sword hits, shakes, numbers and recovery particles; none headless.
    BattleEffectsPlayer* battleEffects = nullptr;

    static constexpr float kSwitchToBattleModeSecs = 1.25f;
    static constexpr float kFadeInAfterSecs = 1.5f;

    // --- Engine -----------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    // Fills the gauges of a player battle.
    void Update(float dt) override;

    // --- BattleFlow -------------------------------------------------------------------------
    bool ACommandButtonIsShowing() const override;
    bool IsHalted() const override;
    bool MsgOutputInProgress() const override;
    std::string CommandProgressText() const override { return commandProgressText; }
    bool IsFighting(const GodData& god) const override {
        return battling && (invadingGD == &god || invadedGD == &god);
    }

    // --- Start ------------------------------------------------------------------------------
    // The single entry into a battle, for both controllers.
    void StartBattle(GodData* invading_gd, GodData* invaded_gd, bool territorial_battle);
    void StartBattleMode();
    void SwitchToBattleMode();

    // --- Turns and attacks ------------------------------------------------------------------
    void SetDeltaSpeedGod1();
    void SetDeltaSpeedGod2();
    void OnButtonAttack();
    void OnButtonEquip();
    // The player's choice in the sword list: a sword of the player's, or null to disarm.
    void Equip(ItemData* sword) override;
    bool InBattle() const override { return battling; }
    void ReportDisarmed(GodData& player) override;
    void OutputSelectCommandMsg();
    void Attack(GodData* attackGD, GodData* defendGD);
    void ProcessAttackerSpecialAttack(GodData* attackGD, GodData* defendGD, int32_t given_damage);
    void ProcessDefenderSpecialAttack(GodData* attackGD, GodData* defendGD);
    void ProcessDurabilityDecrease(GodData* gd);
    void Paralyze(int32_t targetGodNumber, float para_count);
    void AddGDHeart(GodData* target_gd, int32_t amount, float wait_sec);

    // --- Effects (forwarded to battleEffects when a screen shows the battle) -----------------
    void ProcessSwordDamage1Effect();
    void ProcessSwordDamage2Effect();
    void ShowSwordDamage1Effect();
    void ShowSwordDamage2Effect();
    void HideSwordDamageEffect1();
    void HideSwordDamageEffect2();
    void PlayLifeRecoverEffectGod1(float sec);
    void PlayLifeRecoverEffectGod2(float sec);
    void StartLifeRecoveryEffectGod1();
    void StartLifeRecoveryEffectGod2();
    void StopLifeRecoveryEffectGod1();
    void StopLifeRecoveryEffectGod2();
    // By side number, as the log's markers name sides.
    void ProcessSwordDamageEffect(int32_t side);
    void ShakeSprite(int32_t side, float wait_sec);
    void StartNumberEffect(int32_t side, int32_t number, NUMBER_EFFECT num_effect, float wait_sec);
    void PlayLifeRecoverEffect(int32_t side, float sec);
    void StartLifeRecoveryEffect(int32_t side);
    void StopLifeRecoveryEffect(int32_t side);

    // --- Automatic player -------------------------------------------------------------------
    float ProcessComputerTurn(GodData* actionGD, GodData* counterGD);
    void ProcessEnemyTurn();
    void ProcessAIBattle();
    bool AICheckAndEquip(GodData* gd);

    // --- Occupation, retreat, end -----------------------------------------------------------
    int32_t GetTotalBattlingRegion() const;
    void OnButtonOccupy();
    void Occupy(GodData* occupying_gd);
    void OnButtonRetreat();
    void OnButtonRetreatProceed();
    void RetreatAndRecover(GodData* gd, int32_t recover_amount, float additional_sec);
    void ProcessHeartZero();
    void OnButtonCeaseBattle();
    void CeaseBattle();
    void ForceEndBattle();
    // Starts the end routine.
    void StartEndBattle(BATTLE_END_TYPE end_type);
    void OnButtonBattleResultOK();
    // Runs the main scene's game-end check; true when the game has just been cleared or lost.
    bool CheckGameEnded();

    // --- Helpers the other battle classes share ---------------------------------------------
    // 1 for godData1, 2 for any other god.
    int32_t SideOf(const GodData* gd) const { return gd == godData1 ? 1 : 2; }
    GodData* GodOfSide(int32_t side) const { return side == 1 ? godData1 : godData2; }
    GodData* PlayerGodData() const;
    // The scene's hints, when it has them and the player plays this battle.
    TutorialsController* Tutorials() const;
    // A battle hint for the player's next battle command.
    void SetTutorialUponNextBattleCommand(TUTORIAL t);
    bool InJapanese() const;
    std::string Txt(const std::string& jp, const std::string& en) const;
    std::string Txt(const BilingualText& text) const { return Txt(text.ja, text.en); }
    // The display name as it may stand in a log line.
    std::string LogName(const GodData* gd) const;
    std::string LogSwordName(const ItemData* item) const;
    // The line that opens every special attack, in attack and in defence alike.
    std::string SpecialAttackOpening(const ItemData* sword) const;
    SoundEffectsController* Sfx() const;
    bool DialogOpen() const;
    // Puts the rest of an INCREASE_HEART on top of the heart left after the battle, once.
    static void RebaseHeartIncrease(GodData& gd);

  private:
    void AddLog(const std::string& jp, const std::string& en, float wait_sec);
    void AddLog(const BilingualText& text, float wait_sec) { AddLog(text.ja, text.en, wait_sec); }
    void AddGaugeHalt(float sec);
    int32_t SpecialAttackChance(const GodData& own, const GodData& other,
                                const ItemData& sword) const;
    std::string DamageLine(GodData* striker, GodData* struck, char letter, int32_t dmg) const;
    void HideCommandButtons();
    engine::Routine HeartChange(GodData* target, int32_t amount, float wait_sec);
    engine::Routine OccupyBlankRegion(GodData* gd, int32_t occupy_amount);
    engine::Routine RecoverLife(GodData* gd, int32_t recover_amount);
    engine::Routine EndBattle(BATTLE_END_TYPE end_type);
    engine::Routine PutBlankRegionBackToInvaded();
    engine::Routine MoveAllBlankRegionToInvader();
    void ReturnToMainMode();

    int32_t battleSerial_ = 0;
};

}  // namespace talvenor::game
