/*
 * Checks the battle arithmetic with exact numbers: offense from base, bonus, sword and heart,
 * damage from offense, intellect, guard and a random factor, the chance of a special attack, and
 * whether the invader has won. No scene is needed, since gods and swords are plain local objects.
 * Results are cut to whole numbers, so 23.5 is expected as 23. The random factor is scripted, so
 * its value is pushed before each damage call.
 */
#include <gtest/gtest.h>

#include "engine/Random.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleDamage.h"
#include "game/gods/GodData.h"
#include "game/world/ItemData.h"

namespace talvenor::game {
namespace {

// Returns the sword by value. A god holds just a pointer to its weapon, so the caller must keep
// the sword in a variable that outlives the calls using it.
ItemData Sword(GRADE offense, GRADE defense, GRADE trick,
               SPECIAL_ATTACK sa = SPECIAL_ATTACK::NONE) {
    ItemData s;
    s.itemType = ITEM_TYPE::WEAPON;
    s.offense = offense;
    s.defense = defense;
    s.trick = trick;
    s.specialAttack = sa;
    return s;
}

void Set(GodData& gd, int32_t offense, int32_t intellect, int32_t heart) {
    gd.territorialBattleOffense = offense;
    // Twice the territorial value, so that a mix-up of the two kinds shows in the result.
    gd.chronicalBattleOffense = offense * 2;
    gd.intellect = intellect;
    gd.heart = heart;
}

TEST(BattleDamage, OffenseFollowsKindSwordAndHeart) {
    ItemData s = Sword(GRADE::S, GRADE::B, GRADE::B);
    // Without a sword the base is doubled, and the bonus is added before that: (100 + 10) x 2 =
    // 220.
    struct Case {
        bool chronical;
        ItemData* sword;
        int32_t heart;
        int32_t bonusTerr;
        int32_t expected;
    } cases[] = {
        {false, nullptr, 100, 0, 200},   // 2.0 x 100 x 1
        {true, nullptr, 100, 0, 400},    // chronological offense is 200 here
        {false, &s, 100, 0, 270},        // S: 2.7
        {false, nullptr, 300, 0, 400},   // heart 300 doubles
        {false, nullptr, 50, 0, 200},    // a low heart never lowers it
        {false, nullptr, 100, 10, 220},  // bonus counts
    };
    for (const Case& c : cases) {
        GodData gd;
        Set(gd, 100, 50, c.heart);
        gd.bonusTerritorialBattleOffense = c.bonusTerr;
        gd.itemDataEquipWeapon = c.sword;
        EXPECT_EQ(BattleDamage::GetBattleOffense(gd, c.chronical), c.expected)
            << "heart " << c.heart << " chronical " << c.chronical;
    }
}

// The sword factors are the decimals 2.7, 2.5, 2.35, 2.2 and 2.1: whole products stay whole.
TEST(BattleDamage, SwordFactorsGiveWholeProducts) {
    // The heart factor in these rows is 1 + (heart - 100) / 200, so 133 gives 1.165 and 300 gives
    // 2. A factor held slightly too low, as 2.35 is in a float, could truncate 235 to 234.
    struct Case {
        GRADE offense;
        int32_t base, heart, expected;
    } cases[] = {
        {GRADE::S, 100, 100, 270},   {GRADE::A, 100, 100, 250}, {GRADE::B, 100, 100, 235},
        {GRADE::C, 100, 100, 220},   {GRADE::D, 100, 100, 210}, {GRADE::B, 100, 300, 470},
        {GRADE::D, 100, 200, 315},    // 2.1 x 100 x 1.5
        {GRADE::B, 7, 100, 16},       // 16.45 truncates
        {GRADE::D, 1000, 133, 2446},  // 2.1 x 1000 x 1.165 = 2446.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "grade " << ItemData::GetGradeInt(c.offense)
                                          << " base " << c.base << " heart " << c.heart);
        ItemData s = Sword(c.offense, GRADE::D, GRADE::D);
        GodData gd;
        Set(gd, c.base, 50, c.heart);
        gd.itemDataEquipWeapon = &s;
        EXPECT_EQ(BattleDamage::GetBattleOffense(gd, false), c.expected);
    }
}

// Keeping land is not winning when the invader's heart ran out: the side with heart left wins.
TEST(BattleResult, TheInvaderWinsByTheRuleTheEndAnnounces) {
    // After CEASED the land kept decides. After DEAD the heart decides and land does not count:
    // heart 0 with 5 kept loses, heart 20 with nothing kept wins. FORCE_END and NONE are no win
    // even with both heart and land left.
    struct Case {
        BATTLE_END_TYPE end;
        int32_t invaderHeart, invaderKept;
        bool won;
    } cases[] = {
        {BATTLE_END_TYPE::CEASED, 50, 3, true},      {BATTLE_END_TYPE::CEASED, 50, 0, false},
        {BATTLE_END_TYPE::REGION_ZERO, 10, 9, true}, {BATTLE_END_TYPE::DEAD, 0, 5, false},
        {BATTLE_END_TYPE::DEAD, 20, 0, true},        {BATTLE_END_TYPE::FORCE_END, 50, 5, false},
        {BATTLE_END_TYPE::NONE, 50, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << ToName(c.end) << " heart " << c.invaderHeart << " kept " << c.invaderKept);
        GodData invader;
        invader.heart = c.invaderHeart;
        invader.battlingRegionAmount = c.invaderKept;
        BattleController bc;
        bc.invadingGD = &invader;
        bc.lastEndType = c.end;
        EXPECT_EQ(bc.InvaderWon(), c.won);
    }
}

TEST(BattleDamage, DamageFormulaAndItsFloor) {
    engine::ScriptedRandom rng;
    GodData a, b;
    Set(a, 100, 50, 100);
    Set(b, 100, 50, 100);
    // The pushed value multiplies the damage: 1.0 leaves 20, 1.1 makes it 22.
    rng.PushFloat(1.0f);
    EXPECT_EQ(BattleDamage::GetAttackDamage(a, b, false, false, rng), 20);  // 200 / 10
    rng.PushFloat(1.1f);
    EXPECT_EQ(BattleDamage::GetAttackDamage(a, b, false, false, rng), 22);
    // A far more intelligent target divides the damage, but never below 1.
    b.intellect = 5000;
    rng.PushFloat(0.9f);
    EXPECT_EQ(BattleDamage::GetAttackDamage(a, b, false, false, rng), 1);
    // Intellects are equal again, so the floor of 1 is now reached through the missing offense
    // alone.
    a.territorialBattleOffense = 0;
    b.intellect = 50;
    rng.PushFloat(1.0f);
    EXPECT_EQ(BattleDamage::GetAttackDamage(a, b, false, false, rng), 1);
}

TEST(BattleDamage, DefenseGradeDividesUnlessTheStrikerCounters) {
    engine::ScriptedRandom rng;
    GodData a, b;
    Set(a, 100, 50, 100);
    Set(b, 100, 50, 100);
    ItemData shield = Sword(GRADE::D, GRADE::S, GRADE::D);  // defense S: / 1.7
    ItemData plain = Sword(GRADE::B, GRADE::B, GRADE::B);
    ItemData counter = Sword(GRADE::B, GRADE::B, GRADE::B, SPECIAL_ATTACK::COUNTER);
    b.itemDataEquipWeapon = &shield;
    a.itemDataEquipWeapon = &plain;  // 2.35 x 100 = 235
    rng.PushFloat(1.0f);
    EXPECT_EQ(BattleDamage::GetAttackDamage(a, b, false, false, rng), 13);  // 235 / 1.7 / 10
    // Only the special attack kind differs from the plain sword. Carrying COUNTER is enough to
    // drop the guard, as the call does not ask for a special attack: 235 / 10 = 23.5, cut to 23.
    a.itemDataEquipWeapon = &counter;
    rng.PushFloat(1.0f);
    EXPECT_EQ(BattleDamage::GetAttackDamage(a, b, false, false, rng), 23);  // guard ignored
}

TEST(BattleDamage, SpecialAttackScalesByTrick) {
    engine::ScriptedRandom rng;
    GodData a, b;
    Set(a, 100, 50, 100);
    Set(b, 100, 50, 100);
    ItemData s = Sword(GRADE::B, GRADE::B, GRADE::S);  // 235 x 1.2
    a.itemDataEquipWeapon = &s;
    // The fourth argument turns the trick factor on, even for this sword whose special attack is
    // NONE: 235 x 1.2 / 10 = 28.2, cut to 28.
    rng.PushFloat(1.0f);
    EXPECT_EQ(BattleDamage::GetAttackDamage(a, b, false, true, rng), 28);
    rng.PushFloat(1.0f);
    EXPECT_EQ(BattleDamage::GetAttackDamage(a, b, false, false, rng), 23);
}

TEST(BattleDamage, SpecialAttackChanceCapsAt80) {
    GodData own, other;
    own.intellect = 50;
    other.intellect = 50;
    // Each trick grade has a base chance, to which the lead in intellect is added: S with 100
    // against 50 is 70 + 50 = 120, capped at 80. There is no lower cap at 0, so D with 0 gives 10
    // - 50 = -40.
    struct Case {
        GRADE trick;
        int32_t ownInt;
        int32_t expected;
    } cases[] = {{GRADE::S, 50, 70}, {GRADE::A, 50, 50},  {GRADE::B, 50, 35}, {GRADE::C, 50, 20},
                 {GRADE::D, 50, 10}, {GRADE::S, 100, 80}, {GRADE::D, 0, -40}};
    for (const Case& c : cases) {
        ItemData s = Sword(GRADE::B, GRADE::B, c.trick);
        own.intellect = c.ownInt;
        EXPECT_EQ(BattleDamage::SpecialAttackChance(own, other, s), c.expected);
    }
}

}  // namespace
}  // namespace talvenor::game
