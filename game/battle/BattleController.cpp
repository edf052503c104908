/*
 * Runs a battle from its start through attacks, special attacks, sword wear and heart changes.
 * StartBattle resets both gods and then splits: a player battle goes through StartBattleMode, a
 * delayed SwitchToBattleMode and gauge filling in Update, while the other kind goes straight to
 * ProcessAIBattle. The attack methods keep that split, either changing hearts at once or queueing
 * log text whose embedded markers carry the numbers. IsHalted gathers reasons for the gauges to
 * stand still. Start links the screen helpers to the player's controller, and code that uses them
 * allows for a missing one.
 */
#include "game/battle/BattleController.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/battle/BattleBottomMsgWindowController.h"
#include "game/battle/BattleCommandButtonsController.h"
#include "game/battle/BattleCommandButtonsEnableDisable.h"
#include "game/battle/BattleDamage.h"
#include "game/battle/BattleEndMsgBox.h"
#include "game/battle/BattleFieldLink.h"
#include "game/battle/BattleTopParameterBoxController.h"
#include "game/battle/CeaseBattleYesNoMsgBox.h"
#include "game/battle/ChooseRetreatAmountMsgBoxController.h"
#include "game/battle/TimeGaugeController.h"
#include "game/gods/GodData.h"
#include "game/items/ItemScrollController.h"
#include "game/ui/SoundEffectsController.h"
#include "game/ui/TutorialsController.h"
#include "game/world/DialogRegistry.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemData.h"
#include "game/world/ItemList.h"
#include "game/world/MainSceneFlow.h"
#include "game/world/MusicPlayer.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

using engine::Log;

namespace {
// The fixed seed makes runs repeatable when no random service is registered. The generator is one
// static object, so every controller that falls back to it draws from the same sequence.
engine::SeededRandom& FallbackRandom() {
    static engine::SeededRandom r{1};
    return r;
}
}  // namespace

BattleController::BattleController(bool player_battle) : playerBattle(player_battle) {}

// Takes the data controller's slot that matches playerBattle, but only while that slot is empty,
// so the first controller to wake keeps it.
void BattleController::Awake() {
    gdc = scene()->FindBehaviour<GameDataController>();
    if (gdc == nullptr) return;
    if (playerBattle && gdc->playerBC == nullptr) gdc->playerBC = this;
    if (!playerBattle && gdc->nonPlayerBC == nullptr) gdc->nonPlayerBC = this;
}

// Fills only links that are still null, so anything assigned beforehand survives. The controller
// for automatic battles stops after the shared links, because the screen helpers below must point
// back to the player's controller alone.
void BattleController::Start() {
    if (gdc == nullptr) gdc = scene()->FindBehaviour<GameDataController>();
    if (gdc && mBoxesCtr == nullptr) mBoxesCtr = gdc->mBoxesCtr;
    if (battleEndMsgBox == nullptr) battleEndMsgBox = scene()->FindBehaviour<BattleEndMsgBox>();
    if (!playerBattle) return;
    engine::Scene& s = *scene();
    if (!bottomMsgWindowCtr)
        bottomMsgWindowCtr = s.FindBehaviour<BattleBottomMsgWindowController>();
    if (!timeGaugeCtr) timeGaugeCtr = s.FindBehaviour<TimeGaugeController>();
    if (!battleCommandButtonsCtr)
        battleCommandButtonsCtr = s.FindBehaviour<BattleCommandButtonsController>();
    if (!battleCommandButtonsEnableDisable)
        battleCommandButtonsEnableDisable = s.FindBehaviour<BattleCommandButtonsEnableDisable>();
    if (!battleTopParameterBoxCtr)
        battleTopParameterBoxCtr = s.FindBehaviour<BattleTopParameterBoxController>();
    if (!chooseRetreatAmountMsgBoxCtr)
        chooseRetreatAmountMsgBoxCtr = s.FindBehaviour<ChooseRetreatAmountMsgBoxController>();
    if (!ceaseBattleYesNoMBCtr) ceaseBattleYesNoMBCtr = s.FindBehaviour<CeaseBattleYesNoMsgBox>();
    if (auto* swordList = s.FindBehaviour<ItemScrollController>()) {
        if (!swordList->playerBattle) swordList->playerBattle = this;
        // The callback holds a raw pointer to the sword list, so it must not be called once that
        // list is gone.
        if (!openEquipList) openEquipList = [swordList] { swordList->OpenEquip(); };
    }
    if (bottomMsgWindowCtr && !bottomMsgWindowCtr->playerBC) bottomMsgWindowCtr->playerBC = this;
    if (timeGaugeCtr && !timeGaugeCtr->playerBC) timeGaugeCtr->playerBC = this;
    if (battleCommandButtonsEnableDisable && !battleCommandButtonsEnableDisable->playerBC)
        battleCommandButtonsEnableDisable->playerBC = this;
    if (battleTopParameterBoxCtr && !battleTopParameterBoxCtr->playerBC)
        battleTopParameterBoxCtr->playerBC = this;
    if (chooseRetreatAmountMsgBoxCtr && !chooseRetreatAmountMsgBoxCtr->playerBC)
        chooseRetreatAmountMsgBoxCtr->playerBC = this;
    if (ceaseBattleYesNoMBCtr && !ceaseBattleYesNoMBCtr->playerBC)
        ceaseBattleYesNoMBCtr->playerBC = this;
    battleScreenShown = false;
    paralyzeMarker1Shown = paralyzeMarker2Shown = false;
}

// ---------------------------------------------------------------------------------------------
// Helpers

TutorialsController* BattleController::Tutorials() const {
    // A battle the player leaves to the automatic player has nobody to read a hint.
    if (!playerBattle || autoplayPlayer || !gdc) return nullptr;
    return gdc->tutorialsCtr;
}

// Unlike Tutorials(), this does not look at autoplayPlayer, so the hint is also stored while the
// automatic player fights for the player.
void BattleController::SetTutorialUponNextBattleCommand(TUTORIAL t) {
    if (playerBattle && gdc && gdc->tutorialsCtr)
        gdc->tutorialsCtr->tutorialUponNextBattleCommand = t;
}

GodData* BattleController::PlayerGodData() const {
    return gdc ? gdc->playerGodData : nullptr;
}

bool BattleController::InJapanese() const {
    return gdc != nullptr && gdc->inJapanese;
}

std::string BattleController::Txt(const std::string& jp, const std::string& en) const {
    return InJapanese() ? jp : en;
}

// Names are escaped because log lines also carry markers delimited by characters such as @, # and
// ^, which a raw name could otherwise imitate.
std::string BattleController::LogName(const GodData* gd) const {
    return gd ? BattleBottomMsgWindowController::EscapeName(gd->GetNameText()) : std::string{};
}

std::string BattleController::LogSwordName(const ItemData* item) const {
    return item ? BattleBottomMsgWindowController::EscapeName(item->GetName()) : std::string{};
}

std::string BattleController::SpecialAttackOpening(const ItemData* sword) const {
    const std::string s = LogSwordName(sword);
    return Txt(FormatTexts("battle.log.swordHasInitiatedItsSpecial", s));
}

// The cast gives null when the stored object is of another type, so callers test the result.
SoundEffectsController* BattleController::Sfx() const {
    return gdc ? dynamic_cast<SoundEffectsController*>(gdc->soundEffectsCtr) : nullptr;
}

// Falls back to the data controller's registry when this controller has no registry of its own, as
// before Start has copied the link.
bool BattleController::DialogOpen() const {
    const DialogRegistry* reg = mBoxesCtr ? mBoxesCtr : (gdc ? gdc->mBoxesCtr : nullptr);
    if (reg && reg->messageBoxOpen) return true;
    if (battleEndMsgBox && battleEndMsgBox->isOpen) return true;
    if (chooseRetreatAmountMsgBoxCtr && chooseRetreatAmountMsgBoxCtr->isOpen) return true;
    if (ceaseBattleYesNoMBCtr && ceaseBattleYesNoMBCtr->isOpen) return true;
    return false;
}

// The language is chosen when the line is queued, so a later language change does not affect lines
// already handed over. Without a message window the line is dropped.
void BattleController::AddLog(const std::string& jp, const std::string& en, float wait_sec) {
    if (bottomMsgWindowCtr) bottomMsgWindowCtr->AddShowText(Txt(jp, en), wait_sec);
}

void BattleController::AddGaugeHalt(float sec) {
    if (timeGaugeCtr) timeGaugeCtr->AddTimeGaugeHaltSec(sec);
}

void BattleController::HideCommandButtons() {
    if (battleCommandButtonsCtr) battleCommandButtonsCtr->Hide();
}

namespace {
// The scene is tested before the runtime is asked, so a controller outside any scene still gets
// numbers, from the fallback generator.
engine::IRandom& Rng(const engine::Behaviour& b) {
    if (b.scene() != nullptr)
        if (engine::IRandom* r = b.runtime().Get<engine::IRandom>()) return *r;
    return FallbackRandom();
}
}  // namespace

void BattleController::RebaseHeartIncrease(GodData& gd) {
    gd.ResetHeartIncreaseAfterBattle();
    // The increase so far is now part of the base; a second rebase before the god's next frame
    // must not take it off the plan again.
    gd.totalIncreasedParameterAmount = 0;
}

// ---------------------------------------------------------------------------------------------
// BattleFlow

bool BattleController::ACommandButtonIsShowing() const {
    return battleCommandButtonsCtr != nullptr && battleCommandButtonsCtr->showing;
}

bool BattleController::MsgOutputInProgress() const {
    return bottomMsgWindowCtr != nullptr && bottomMsgWindowCtr->MsgOutputInProgress();
}

// The halt does not cover addingHeart, which Update tests separately.
bool BattleController::IsHalted() const {
    return MsgOutputInProgress() || ACommandButtonIsShowing() || DialogOpen() || timeGaugeHalted ||
           endingBattle || (timeGaugeCtr != nullptr && timeGaugeCtr->haltSec > 0);
}

// ---------------------------------------------------------------------------------------------
// Start

void BattleController::StartBattle(GodData* invading_gd, GodData* invaded_gd,
                                   bool territorial_battle) {
    if (invading_gd == nullptr || invaded_gd == nullptr) return;
    Log::Info("Starting Battle: " + invading_gd->GetNameText() + "->" + invaded_gd->GetNameText() +
              " / Terr = " + (territorial_battle ? "True" : "False"));
    // Each battle gets a new number, by which a delayed callback can tell whether it still belongs
    // to the current battle.
    ++battleSerial_;
    invadingGD = invading_gd;
    invadedGD = invaded_gd;
    blankRegionAmount = 0;
    battling = true;
    endingBattle = false;
    timeGaugeHalted = false;
    addingHeart = false;
    lastEndType = BATTLE_END_TYPE::NONE;
    invadingGD->paralyzedCount = 0;
    invadedGD->paralyzedCount = 0;
    invadingGD->occupyingBlankRegionInBattle = false;
    invadedGD->occupyingBlankRegionInBattle = false;

    // Origin regions are refreshed for all gods first, so the title and bonus calculations that
    // follow work from current regions.
    if (gdc) gdc->UpdateAllGodOriginRegion();
    invadingGD->CalculateTitleAndBonusParameters();
    invadedGD->CalculateTitleAndBonusParameters();

    territorialBattle = territorial_battle;
    chronicalBattle = !territorial_battle;
    BattleFieldLink::ShowBattlingIcon(*invadingGD, *invadedGD);
    if (playerBattle && bottomMsgWindowCtr) bottomMsgWindowCtr->ClearShowingText();

    invadingGD->itemDataEquipWeapon = nullptr;
    invadedGD->itemDataEquipWeapon = nullptr;
    // All contested land starts on the invaded side. If the invading amount is 6, the battle opens
    // with 0 for the invader, 6 for the invaded god and 0 blank.
    invadingGD->battlingRegionAmount = 0;
    invadedGD->battlingRegionAmount = BattleFieldLink::GetInvadingRegionAmount(*invadingGD);
    // The invader pays here, as a negative addition. Whether it can afford the battle is not
    // tested at this point, so callers must have settled that.
    invadingGD->AddGold(-invadingGD->GetGoldNeededToBattle());
    invadingGD->battleCount = 0;
    invadedGD->battleCount = 0;

    if (playerBattle) {
        StartBattleMode();
    } else {
        // With no screen there is no left or right to respect, so the invader is simply side 1.
        // Both sides must be set before the call, since side numbers are resolved through them.
        godData1 = invadingGD;
        godData2 = invadedGD;
        ProcessAIBattle();
    }
}

void BattleController::StartBattleMode() {
    Log::Info("Starting Battle Mode");
    playerBattle = true;
    SetTutorialUponNextBattleCommand(TUTORIAL::NONE);
    GodData* player = PlayerGodData();
    // A god that is neither fighter cannot stand for the player, so the invaded god takes that
    // place and enemyGodData becomes the invader.
    if (player != invadingGD && player != invadedGD) player = invadedGD;  // no player: a tool
    enemyGodData = player == invadingGD ? invadedGD : invadingGD;
    if (SoundEffectsController* sfx = Sfx()) sfx->PlayBattleStartSound();
    if (gdc) gdc->FadeOut(0);

    // The god with the smaller x becomes side 1, so sides on the screen match the map. A player at
    // x 3 against an enemy at x 5 is side 1; at x 7 it would be side 2, and a tie puts the player
    // on side 1. Code must therefore not assume that the player is godData1.
    if (player->GetCenterPos().x <= enemyGodData->GetCenterPos().x) {
        godData1 = player;
        godData2 = enemyGodData;
    } else {
        godData1 = enemyGodData;
        godData2 = player;
    }
    // This compares with the real player god, not the substitute chosen above. Without a player it
    // gives false, which agrees with the invaded god standing in.
    playerInvading = invadingGD == PlayerGodData();
    HideCommandButtons();

    // The serial is captured by value. If this battle ends, or another starts, before the delay of
    // 1.25 seconds is over, the comparison or the battling test fails and the old callback does
    // nothing.
    const int32_t serial = battleSerial_;
    Invoke(
        [this, serial] {
            if (serial == battleSerial_ && battling) SwitchToBattleMode();
        },
        kSwitchToBattleModeSecs);
    if (gdc) gdc->FadeIn(kFadeInAfterSecs);
}

// Setting the game mode is what lets Update fill the gauges; until then the battle is marked as
// running but no turn can build up.
void BattleController::SwitchToBattleMode() {
    if (gdc) gdc->currentGameMode = GAME_MODE::BATTLE;
    battleScreenShown = true;
    if (battleTopParameterBoxCtr) {
        battleTopParameterBoxCtr->Initialize();
    } else {
        if (godData1) godData1->UpdateRegionAmount();
        if (godData2) godData2->UpdateRegionAmount();
    }
    // Depends on playerInvading from StartBattleMode and on the battling and blank amounts from
    // StartBattle, so it cannot move ahead of them.
    if (battleCommandButtonsEnableDisable) battleCommandButtonsEnableDisable->UpdateButtonsStatus();
    if (timeGaugeCtr) {
        timeGaugeCtr->InitializeTimeGauge();
        timeGaugeCtr->AddTimeGaugeHaltSec(1);
    }
    const std::string inv = LogName(invadingGD);
    const std::string invd = LogName(invadedGD);
    // Invaded, the Japanese line does not name the player's god; the English one always does.
    const BilingualText invaded = FormatTexts("battle.log.invaded", inv, invd);
    AddLog(playerInvading ? invaded.ja : inv + "が攻め込んできた！\n", invaded.en, 0.5f);

    const GodData* player = PlayerGodData();
    if (player && player->mainBGM != BGM::NONE && gdc && gdc->bgmCtr && invadedGD) {
        // The music follows the invaded god's origin region: 11 to 22 is central, 23 to 33 is
        // Asia, and any other number, such as 10 or 34, keeps the western default.
        const int32_t r = static_cast<int32_t>(invadedGD->originRegionID);
        BGM bgm = BGM::BATTLE_WEST;
        if (r >= 11 && r <= 22) bgm = BGM::BATTLE_CENTRAL;
        if (r >= 23 && r <= 33) bgm = BGM::BATTLE_ASIA;
        gdc->bgmCtr->PlayBGM(bgm);
    }
}

// ---------------------------------------------------------------------------------------------
// Gauges

void BattleController::Update(float dt) {
    if (!playerBattle || !battling || gdc == nullptr) return;
    if (gdc->currentGameMode != GAME_MODE::BATTLE) return;
    // A heart change still being counted out also stops the gauges, so no turn comes up while a
    // heart value is in motion.
    if (ACommandButtonIsShowing() || DialogOpen() || IsHalted() || addingHeart) return;
    if (godData1 == nullptr || godData2 == nullptr) return;
    if (godData1->occupyingBlankRegionInBattle || godData2->occupyingBlankRegionInBattle) return;
    auto fill = [dt](GodData& gd, float delta, bool& marker) {
        // The gain scales with frame time and speed. With speed 100, a delta of 5 and a frame of
        // 0.5 seconds it is 0.5 * 40 * 105 / 100 = 21. Paralysis is paid off with the same amount
        // before battleCount moves again, and any overshoot below zero is not credited to the
        // gauge.
        const float inc = dt * 40.0f * (static_cast<float>(gd.GetSpeed(false)) + delta) / 100.0f;
        if (gd.paralyzedCount > 0) {
            gd.paralyzedCount -= inc;
            marker = true;
        } else {
            gd.battleCount += inc;
            marker = false;
        }
    };
    fill(*godData1, god1DeltaSpeed, paralyzeMarker1Shown);
    fill(*godData2, god2DeltaSpeed, paralyzeMarker2Shown);
}

// Draws a speed offset of at most 8 percent of the god's own speed, so speed 50 varies by up to 4
// either way. Update adds it each frame until the next draw. The random number is drawn even when
// the god is null.
void BattleController::SetDeltaSpeedGod1() {
    const float r = Rng(*this).Range(-0.08f, 0.08f);
    god1DeltaSpeed = godData1 ? r * static_cast<float>(godData1->GetSpeed(false)) : 0;
}

void BattleController::SetDeltaSpeedGod2() {
    const float r = Rng(*this).Range(-0.08f, 0.08f);
    god2DeltaSpeed = godData2 ? r * static_cast<float>(godData2->GetSpeed(false)) : 0;
}

// ---------------------------------------------------------------------------------------------
// The player's commands

void BattleController::OnButtonAttack() {
    GodData* player = PlayerGodData();
    if (!battling || endingBattle || !ACommandButtonIsShowing() || !player || !enemyGodData) return;
    // The attack comes before the gauge reset. Hiding the buttons then closes the guard above, so
    // a second press cannot attack again on the same turn.
    Attack(player, enemyGodData);
    HideCommandButtons();
    player->battleCount = 0;
}

void BattleController::OnButtonEquip() {
    if (!battling || endingBattle) return;
    if (openEquipList) openEquipList();
}

// Only reports; the sword itself is not removed here. If the player's turn is already waiting, the
// command prompt is repeated, because the new line follows the earlier prompt in the log.
void BattleController::ReportDisarmed(GodData& player) {
    if (bottomMsgWindowCtr == nullptr) return;
    const std::string name = LogName(&player);
    bottomMsgWindowCtr->AddShowText(Txt(FormatTexts("battle.log.disarmed", name)), 0);
    if (player.battleCount >= TimeGaugeController::kTurnCount) OutputSelectCommandMsg();
}

// Changing swords costs no turn, since battleCount is left alone. Choosing what is already held,
// including null while unarmed, returns without a log line.
void BattleController::Equip(ItemData* sword) {
    GodData* player = PlayerGodData();
    if (!battling || endingBattle || player == nullptr) return;
    if (player != invadingGD && player != invadedGD) return;
    if (sword == player->itemDataEquipWeapon) return;
    // A null sword passes this test and disarms the player. A real one must belong to the player's
    // god, be a weapon and have durability left.
    if (sword && (sword->ownerGod != player->god || sword->itemType != ITEM_TYPE::WEAPON ||
                  sword->durability <= 0))
        return;
    player->itemDataEquipWeapon = sword;
    const std::string name = LogName(player);
    if (sword) {
        const std::string s = LogSwordName(sword);
        AddLog(FormatTexts("battle.log.equippedTheSword", name, s), 0);
    } else {
        AddLog(FormatTexts("battle.log.disarmed", name), 0);
    }
    if (player->battleCount >= TimeGaugeController::kTurnCount) OutputSelectCommandMsg();
}

void BattleController::OutputSelectCommandMsg() {
    AddLog(FixedText("battle.selectACommand").ja, FixedText("battle.selectACommand").en, 0);
}

// ---------------------------------------------------------------------------------------------
// Attacks

std::string BattleController::DamageLine(GodData* striker, GodData* struck, char letter,
                                         int32_t dmg) const {
    // The marker holds side, letter and damage, and the readable number follows it: 120 damage to
    // side 2 with letter S gives "@2S120@120".
    const std::string marker = fmt::format("@{}{}{}@{}", SideOf(struck), letter, dmg, dmg);
    const std::string name = LogName(struck);
    if (striker == PlayerGodData())
        return Txt(FormatTexts("battle.log.gavePointsOfDamageTo", name, marker));
    return Txt(FormatTexts("battle.log.receivedPointsOfDamage", name, marker));
}

void BattleController::Attack(GodData* attackGD, GodData* defendGD) {
    if (attackGD == nullptr || defendGD == nullptr) return;
    // Damage is rolled once and reused for the marker, the experience and the absorb special. In a
    // player battle no heart changes in this method; the number travels in the log line instead.
    const int32_t dmg =
        BattleDamage::GetAttackDamage(*attackGD, *defendGD, chronicalBattle, false, Rng(*this));
    ItemData* aSword = attackGD->itemDataEquipWeapon;
    ItemData* dSword = defendGD->itemDataEquipWeapon;
    if (playerBattle) {
        const std::string a = LogName(attackGD);
        if (aSword) {
            const std::string s = LogSwordName(aSword);
            AddLog(FormatTexts("battle.log.attacksWithTheSword", a, s), 0);
        } else {
            AddLog(FormatTexts("battle.log.attack", a), 0);
        }
        if (dSword) {
            const std::string d = LogName(defendGD);
            const std::string s = LogSwordName(dSword);
            AddLog(FormatTexts("battle.log.defendsWithTheSword", d, s), 0.5f);
        }
        // A defending sword decides the letter first, giving C. Otherwise S stands for an armed
        // attacker and P for an unarmed one.
        const char letter = dSword ? 'C' : (aSword ? 'S' : 'P');
        if (bottomMsgWindowCtr)
            bottomMsgWindowCtr->AddShowText(DamageLine(attackGD, defendGD, letter, dmg), 0.7f);
        AddGaugeHalt(1);
        // Blows taken teach as much as blows given.
        if (GodData* player = PlayerGodData()) {
            // Integer division drops the remainder, so 125 damage gives 12 points and anything
            // below 10 gives none.
            player->AddExp(dmg / 10);
            if (player->itemDataEquipWeapon) player->itemDataEquipWeapon->AddProficiency(dmg / 10);
        }
    } else {
        Log::Info(fmt::format("{}の攻撃。{}のダメージを{}に与えた。", attackGD->GetNameText(), dmg,
                              defendGD->GetNameText()));
        defendGD->AddHeart(-dmg);
    }
    if (attackGD->itemDataEquipWeapon) ProcessAttackerSpecialAttack(attackGD, defendGD, dmg);
    if (defendGD->itemDataEquipWeapon) ProcessDefenderSpecialAttack(attackGD, defendGD);
    // Wear comes after both special attacks. In an automatic battle it can unequip the sword at
    // once, and a sword on its last point must still get its chance to fire. A player battle
    // queues a marker with the side number instead.
    for (GodData* gd : {attackGD, defendGD}) {
        if (gd->itemDataEquipWeapon == nullptr) continue;
        if (playerBattle) {
            if (bottomMsgWindowCtr)
                bottomMsgWindowCtr->AddShowText(fmt::format("^{}^", SideOf(gd)), 0);
        } else {
            ProcessDurabilityDecrease(gd);
        }
    }
    // Being attacked ends the defender's occupation; while that flag is set, Update fills neither
    // gauge.
    defendGD->occupyingBlankRegionInBattle = false;
    if (playerBattle && bottomMsgWindowCtr) bottomMsgWindowCtr->AddShowText("**", 0);
}

void BattleController::ProcessAttackerSpecialAttack(GodData* attackGD, GodData* defendGD,
                                                    int32_t given_damage) {
    ItemData* sword = attackGD ? attackGD->itemDataEquipWeapon : nullptr;
    if (sword == nullptr || defendGD == nullptr) return;
    // A counter works in defence; a sword without a special attack has nothing to fire.
    if (sword->specialAttack == SPECIAL_ATTACK::COUNTER ||
        sword->specialAttack == SPECIAL_ATTACK::NONE)
        return;
    // The special fires when the roll is below the chance: at 30, rolls 0 to 29 succeed, and at 0
    // none do.
    const int32_t r = Rng(*this).Range(0, 99);
    if (r >= BattleDamage::SpecialAttackChance(*attackGD, *defendGD, *sword)) return;

    const std::string init = SpecialAttackOpening(sword);
    if (playerBattle && bottomMsgWindowCtr)
        bottomMsgWindowCtr->AddShowText(init, 0.5f);
    else
        Log::Info(init);

    const bool byPlayer = attackGD == PlayerGodData();
    const std::string a = LogName(attackGD);
    const std::string d = LogName(defendGD);
    std::string text;
    switch (sword->specialAttack) {
        case SPECIAL_ATTACK::CONT_ATTACK: {
            // The second blow gets its own damage roll, with the special flag set, rather than
            // reusing given_damage.
            const int32_t d2 = BattleDamage::GetAttackDamage(*attackGD, *defendGD, chronicalBattle,
                                                             true, Rng(*this));
            text = Txt(FormatTexts("battle.log.successiveAttack", a)) +
                   DamageLine(attackGD, defendGD, defendGD->itemDataEquipWeapon ? 'C' : 'S', d2);
            if (!playerBattle) defendGD->AddHeart(-d2);
            break;
        }
        case SPECIAL_ATTACK::PARALYZE: {
            const int32_t r2 = Rng(*this).Range(50, 84);
            // The sword's grade stretches the roll: a factor of 1.3 leaves it unchanged, and 2.8
            // raises it by about half, so 60 becomes roughly 90.
            const int32_t p = static_cast<int32_t>(
                static_cast<float>(r2) *
                ((ItemData::GetGradeFactor(sword->trick) - 1.3f) / 3.0f + 1.0f));
            const std::string m = fmt::format("#{}P{}#", SideOf(defendGD), p);
            text = byPlayer ? Txt(FormatTexts("battle.log.paralyzed", m, d))
                            : Txt(FormatTexts("battle.log.hasBeenParalyzed", m, d));
            // Update never runs the gauges of an automatic battle, so paralysis is taken straight
            // off the turn count, ten for each point: 60 costs 600, and the count may go negative.
            if (!playerBattle) defendGD->battleCount -= static_cast<float>(p * 10);
            break;
        }
        case SPECIAL_ATTACK::ABSORB: {
            const float r2 = Rng(*this).Range(0.5f, 0.7f);
            // Between half and 70 percent of the first blow returns as heart, cut to a whole
            // number. The marker names the attacker's side because the attacker's heart is the one
            // that grows.
            const int32_t amount = static_cast<int32_t>(static_cast<float>(given_damage) * r2);
            const std::string m = fmt::format("#{}A{}#", SideOf(attackGD), amount);
            const std::string n = std::to_string(amount);
            text = byPlayer ? Txt(FormatTexts("battle.log.absorbedHeartFromTheGiven", m, n))
                            : Txt(FormatTexts("battle.log.absorbedHeartFromTheReceived", m, n));
            if (!playerBattle) attackGD->AddHeart(amount);
            break;
        }
        default:
            return;
    }
    if (playerBattle) {
        if (bottomMsgWindowCtr) bottomMsgWindowCtr->AddShowText(text, 0.7f);
        AddGaugeHalt(1);
    }
}

void BattleController::ProcessDefenderSpecialAttack(GodData* attackGD, GodData* defendGD) {
    ItemData* sword = defendGD ? defendGD->itemDataEquipWeapon : nullptr;
    if (sword == nullptr || attackGD == nullptr) return;
    if (sword->specialAttack != SPECIAL_ATTACK::COUNTER) return;
    const int32_t r = Rng(*this).Range(0, 99);
    // The roles are swapped here and in the damage call below: the defender now counts as the
    // striker and the attacker as the target.
    if (r >= BattleDamage::SpecialAttackChance(*defendGD, *attackGD, *sword)) return;

    const std::string init = SpecialAttackOpening(sword);
    const std::string d = LogName(defendGD);
    const std::string counter = Txt(FormatTexts("battle.log.counterAttack", d));
    const int32_t c =
        BattleDamage::GetAttackDamage(*defendGD, *attackGD, chronicalBattle, true, Rng(*this));
    // An automatic battle applies only the counter's damage and returns before the flinch is
    // rolled.
    if (!playerBattle) {
        Log::Info(init);
        Log::Info(counter);
        attackGD->AddHeart(-c);
        return;
    }
    const int32_t f = Rng(*this).Range(25, 39);
    const std::string a = LogName(attackGD);
    const std::string m = fmt::format("#{}p{}#", SideOf(attackGD), f);
    const std::string flinch = defendGD == PlayerGodData()
                                   ? Txt(FormatTexts("battle.log.flinched", m, a))
                                   : Txt(FormatTexts("battle.log.hasBeenFlinched", m, a));
    if (bottomMsgWindowCtr) {
        bottomMsgWindowCtr->AddShowText(init, 0.5f);
        bottomMsgWindowCtr->AddShowText(counter, 0);
        // The damage and the flinch share one entry, so both markers are read together. The letter
        // is S even when the attacker holds a sword.
        bottomMsgWindowCtr->AddShowText(DamageLine(defendGD, attackGD, 'S', c) + flinch, 0.7f);
    }
    AddGaugeHalt(1);
}

void BattleController::ProcessDurabilityDecrease(GodData* gd) {
    ItemData* sword = gd ? gd->itemDataEquipWeapon : nullptr;
    if (sword == nullptr) return;
    // The warning is queued before the decrement, while the value is still 1, and only in a player
    // battle.
    if (playerBattle && sword->durability == 1) {
        const std::string s = LogSwordName(sword);
        AddLog(FormatTexts("battle.log.durabilityOfHasGoneTo", s), 0);
    }
    sword->durability -= 1;
    if (sword->durability <= 0) {
        // Durability stops at zero and the sword is taken out of the hand. Equip refuses it from
        // then on, as it demands durability above zero.
        sword->durability = 0;
        Log::Info(sword->GetName() + "の耐久がなくなった→装備解除");
        gd->itemDataEquipWeapon = nullptr;
    }
}

void BattleController::Paralyze(int32_t targetGodNumber, float para_count) {
    GodData* gd = targetGodNumber == 1 ? godData1 : godData2;
    if (gd) gd->paralyzedCount = para_count;
}

void BattleController::AddGDHeart(GodData* target_gd, int32_t amount, float wait_sec) {
    if (target_gd == nullptr) return;
    StartRoutine(HeartChange(target_gd, amount, wait_sec));
}

engine::Routine BattleController::HeartChange(GodData* target, int32_t amount, float wait_sec) {
    // Set before the wait, so the gauges already stand still during the delay and not just during
    // the count.
    addingHeart = true;
    if (wait_sec > 0) co_await engine::WaitSeconds(wait_sec);
    const bool side1 = target == godData1;
    (side1 ? heartText1Blinking : heartText2Blinking) = true;
    // Read after the wait, so heart changes made during the delay are included. The steps below
    // write absolute values from this base, so a change made by other code during the count would
    // be overwritten.
    const int32_t h0 = target->GetHeart();
    // Fifteen steps of 0.05 seconds spread the change over about 0.75 seconds; an amount of -30
    // takes off about 2 per step.
    for (int32_t k = 1; k <= 15; ++k) {
        target->SetHeart(
            h0 + static_cast<int32_t>(static_cast<float>(k) / 15.0f * static_cast<float>(amount)));
        co_await engine::WaitSeconds(0.05);
    }
    // Sets the exact total in integers, since the float steps can round for large amounts.
    target->SetHeart(h0 + amount);
    heartText1Blinking = heartText2Blinking = false;
    addingHeart = false;
}

}  // namespace talvenor::game
