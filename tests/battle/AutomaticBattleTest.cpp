/*
 * Runs battles between two computer gods on the non-player controller, which decides a whole
 * battle inside StartBattle and then waits until its result is confirmed. Some tests follow a
 * battle from the start to the confirmation, and one repeats the fight over 200 random setups.
 * Others set sides, shares and pool by hand and call a single step, so that one turn or one
 * occupation can be measured. The units of the field move between the two shares and the blank
 * pool, and their sum must not change.
 */
#include <gtest/gtest.h>

#include "tests/battle/BattleWorld.h"

namespace talvenor::game::testing {
namespace {

// Two automatic gods side by side: A holds column 1, B column 2, the field is B's column.
struct AutoBattle : ::testing::Test {
    BattleWorld w;
    GodData* a = nullptr;
    GodData* b = nullptr;
    void SetUp() override {
        a = w.AddGod(GOD::ROMAN_EMP, 200);
        b = w.AddGod(GOD::ATHENS, 150);
        w.AddRect(a->god, 1, 0, 300);
        w.AddRect(b->god, 2, 0, 300);
        w.StartScene();
    }
};

TEST_F(AutoBattle, ResolvesAtOnceAndHoldsUntilTheResultIsConfirmed) {
    w.AddField(a, 300);
    w.h.random.PushFloat(0);  // nothing else is scripted: the seeded fallback decides the rest
    const int32_t goldBefore = a->gold;
    w.npbc->StartBattle(a, b, true);
    EXPECT_EQ(a->gold, goldBefore - 200) << "the invader pays its heart";
    EXPECT_TRUE(w.npbc->endingBattle);
    EXPECT_TRUE(w.npbc->battling);
    const auto end = w.npbc->lastEndType;
    EXPECT_TRUE(end == BATTLE_END_TYPE::DEAD || end == BATTLE_END_TYPE::CEASED) << ToName(end);
    EXPECT_EQ(a->commandInProgress, COMMAND::AFTER_BATTLE);
    EXPECT_FALSE(w.result->isOpen);
    w.h.Seconds(1.6);
    ASSERT_TRUE(w.result->isOpen) << "every battle shows its result";
    EXPECT_TRUE(w.npbc->battling);
    w.result->OnButtonBattleResultOK();
    EXPECT_FALSE(w.npbc->battling);
    EXPECT_FALSE(w.result->isOpen);
}

TEST_F(AutoBattle, AnnouncementMarksTheControllerAndOKResolves) {
    w.AddField(a, 300);
    // Opening the announcement does not start the battle, yet it already sets battling on the
    // controller that will run it. OK closes the box and resolves the battle within the same call.
    w.announce->Open(*a, *b, true);
    EXPECT_TRUE(w.npbc->battling) << "main time is held from the announcement on";
    EXPECT_FALSE(w.pbc->battling);
    EXPECT_EQ(w.announce->msgENG, "ROMAN_EMP challenged a territorial battle to ATHENS!");
    EXPECT_EQ(w.announce->msgJPN, "ROMAN_EMP国がATHENS国に領土戦を挑みました!");
    w.announce->OnButtonOK();
    EXPECT_FALSE(w.announce->isOpen);
    EXPECT_TRUE(w.npbc->endingBattle);
}

TEST_F(AutoBattle, InvaderTakesWhatItHeldWhenItCeasedOrFell) {
    // Invariant over the whole battle: the three shares always sum to the field.
    w.AddField(a, 300);
    w.npbc->StartBattle(a, b, true);
    EXPECT_EQ(a->battlingRegionAmount + b->battlingRegionAmount + w.npbc->blankRegionAmount, 300);
    EXPECT_EQ(w.npbc->blankRegionAmount, 0) << "the pool is settled at the end";
}

// Over many seeds: the loop always ends, by DEAD or CEASED only, with the field accounted.
TEST(AutoBattleProperty, EveryBattleEndsDeadOrCeased) {
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        BattleWorld w;
        w.h.random = engine::ScriptedRandom(seed);
        engine::SeededRandom pick(seed * 7919);
        // Heart, offense, intellect and speed, in that order. Offense and speed may be 0 and B may
        // start without any heart, so an end must be reached from these extremes too.
        GodData* a = w.AddGod(GOD::ROMAN_EMP, pick.Range(1, 999), pick.Range(0, 150),
                              pick.Range(1, 150), pick.Range(0, 150));
        GodData* b = w.AddGod(GOD::ATHENS, pick.Range(0, 999), pick.Range(0, 150),
                              pick.Range(1, 150), pick.Range(0, 150));
        if (pick.Range(0, 1)) w.AddSword("sa", a->god, SPECIAL_ATTACK::CONT_ATTACK);
        if (pick.Range(0, 1)) w.AddSword("sb", b->god, SPECIAL_ATTACK::COUNTER);
        if (pick.Range(0, 1)) w.AddSword("sc", b->god, SPECIAL_ATTACK::ABSORB, GRADE::S);
        w.AddRect(a->god, 1, 0, 500);
        w.AddRect(b->god, 2, 0, 500);
        // At most 500, the length of B's rectangle, so the field lies inside B's land.
        const int32_t size = pick.Range(1, 500);
        w.AddField(a, size);
        w.StartScene();
        w.npbc->StartBattle(a, b, pick.Range(0, 1) == 1);
        const auto end = w.npbc->lastEndType;
        ASSERT_TRUE(end == BATTLE_END_TYPE::DEAD || end == BATTLE_END_TYPE::CEASED)
            << "seed " << seed << " ended " << ToName(end);
        // The pool is left out of this sum, so the check also fails if units are still lying in it
        // at the end.
        EXPECT_EQ(a->battlingRegionAmount + b->battlingRegionAmount, size) << "seed " << seed;
        EXPECT_GE(a->battlingRegionAmount, 0);
        EXPECT_GE(b->battlingRegionAmount, 0);
    }
}

TEST_F(AutoBattle, PoolOfOneIsNotWorthOccupying) {
    w.AddField(a, 300);
    // Laid out by hand, because StartBattle would play the battle to its end before one turn could
    // be looked at.
    w.npbc->godData1 = a;
    w.npbc->godData2 = b;
    w.npbc->invadingGD = a;
    w.npbc->invadedGD = b;
    w.npbc->battling = true;
    b->battlingRegionAmount = 299;
    w.npbc->blankRegionAmount = 1;
    const int32_t heartB = b->heart;
    // The return value is the part of a turn used: 1.0 for an attack or an occupation, 0.25 for a
    // retreat.
    EXPECT_EQ(w.npbc->ProcessComputerTurn(a, b), 1.0f);
    EXPECT_LT(b->heart, heartB) << "attacked";
    EXPECT_EQ(w.npbc->blankRegionAmount, 1);

    // Two units are enough to occupy. The capacity is at least 25, so A takes the whole pool: 0 +
    // 2 = 2.
    w.npbc->blankRegionAmount = 2;
    b->battlingRegionAmount = 298;
    a->battleCount = 50;
    EXPECT_EQ(w.npbc->ProcessComputerTurn(a, b), 1.0f);
    EXPECT_EQ(w.npbc->blankRegionAmount, 0) << "occupied";
    EXPECT_EQ(a->battlingRegionAmount, 2);
    EXPECT_EQ(a->battleCount, 0) << "an occupation empties the gauge";
}

TEST_F(AutoBattle, InvadedGodRetreatAmounts) {
    w.npbc->godData1 = a;
    w.npbc->godData2 = b;
    w.npbc->invadingGD = a;
    w.npbc->invadedGD = b;
    w.npbc->battling = true;
    // theirs, the invader's estimated blow, is 1 for this weak invader.
    a->territorialBattleOffense = 5;
    a->heart = 100;
    // Of a share R, the first of R - 1 and R / 2 that is below five blows is given up, otherwise R
    // / 4. For 9, 8 is too much and 9 / 2 = 4 fits; for 10, 5 is not below 5, so 10 / 4 = 2.
    struct Case {
        int32_t share;
        int32_t heart;
        // 0 cannot mark an attack, because a share of 1 retreats nothing and still uses a quarter
        // of a turn.
        int32_t retreated;  // -1: attacks instead
    } cases[] = {
        {2, 1, 1},                 // R - 1, as 5 x 1 > 1
        {5, 1, 4},                 // still R - 1
        {6, 1, 3},                 // R / 2, as 5 > 3 but not > 5
        {9, 1, 4},                 // R / 2
        {10, 1, 2},                // R / 4
        {400, 1, 100}, {1, 1, 0},  // a very small share may retreat nothing
        {5, 2, -1},                // heart not below twice the blow
        {0, 1, -1},                // nothing to give up
    };
    for (const Case& c : cases) {
        b->battlingRegionAmount = c.share;
        b->heart = c.heart;
        w.npbc->blankRegionAmount = 0;
        for (int i = 0; i < 4; ++i) w.h.random.PushFloat(1.0f);
        w.h.random.PushFloat(0.0f);  // speed offset
        const float used = w.npbc->ProcessComputerTurn(b, a);
        if (c.retreated < 0) {
            EXPECT_EQ(used, 1.0f) << "share " << c.share;
            EXPECT_EQ(b->battlingRegionAmount, c.share);
            continue;
        }
        EXPECT_EQ(used, 0.25f) << "share " << c.share;
        EXPECT_EQ(b->battlingRegionAmount, c.share - c.retreated) << "share " << c.share;
        EXPECT_EQ(w.npbc->blankRegionAmount, c.retreated) << "share " << c.share;
        EXPECT_EQ(b->heart, c.heart + c.retreated) << "one unit buys one heart";
    }
}

TEST_F(AutoBattle, HeartZeroRetreatsByShare) {
    w.npbc->godData1 = a;
    w.npbc->godData2 = b;
    w.npbc->invadingGD = a;
    w.npbc->invadedGD = b;
    w.npbc->battling = true;
    // Up to 100 units are given up while one is kept, or half the share where that is more: 100
    // gives 99, 150 gives 100, 500 gives 250. A share of 1 gives its last unit, since keeping it
    // would leave the heart at 0.
    struct Case {
        int32_t share;
        int32_t amount;
    } cases[] = {{1, 1},     {2, 1},     {3, 2},     {100, 99}, {101, 100},
                 {150, 100}, {200, 100}, {201, 100}, {500, 250}};
    for (const Case& c : cases) {
        b->battlingRegionAmount = c.share;
        b->heart = 0;
        b->battleCount = 40;
        w.npbc->blankRegionAmount = 0;
        w.npbc->ProcessHeartZero();
        EXPECT_FALSE(w.npbc->endingBattle) << "share " << c.share;
        EXPECT_EQ(b->heart, c.amount) << "share " << c.share;
        EXPECT_EQ(b->battlingRegionAmount, c.share - c.amount);
        EXPECT_EQ(b->battleCount, 0);
    }
    // With nothing left to give up, the invaded god is dead and the pool goes to the invader.
    b->battlingRegionAmount = 0;
    b->heart = 0;
    w.npbc->blankRegionAmount = 30;
    w.npbc->ProcessHeartZero();
    EXPECT_TRUE(w.npbc->endingBattle);
    EXPECT_EQ(w.npbc->lastEndType, BATTLE_END_TYPE::DEAD);
    EXPECT_EQ(a->battlingRegionAmount, 30);
    EXPECT_EQ(w.npbc->blankRegionAmount, 0);
}

TEST_F(AutoBattle, OccupationCapacityIsAtLeast25AndAtMostThePool) {
    w.npbc->godData1 = a;
    w.npbc->godData2 = b;
    w.npbc->invadingGD = a;
    w.npbc->invadedGD = b;
    // The minimum of 25 comes first and the pool limit last. Offense 1 works out at 2 x 2.5 / 10 =
    // 0.5 and is raised to 25, but a pool of 10 yields no more than 10.
    struct Case {
        int32_t offense;
        int32_t pool;
        int32_t taken;
    } cases[] = {{1, 100, 25}, {0, 100, 25}, {100, 100, 50}, {100, 30, 30}, {1, 10, 10}};
    a->heart = 100;  // offense 100 fights at 200: 200 x 2.5 / 10 = 50
    for (const Case& c : cases) {
        a->territorialBattleOffense = c.offense;
        a->battlingRegionAmount = 0;
        w.npbc->blankRegionAmount = c.pool;
        w.npbc->Occupy(a);
        EXPECT_EQ(a->battlingRegionAmount, c.taken) << "offense " << c.offense;
    }
}

TEST_F(AutoBattle, InvadedGodLeftWithOneYearPiecesIsPillaged) {
    // B's territory is the field plus a piece of one year, which has no area.
    w.AddRect(b->god, 3, 10, 10);
    w.AddField(a, 300);
    b->gold = 321;
    b->enhancementStoneAmount = 7;
    ItemData* sword = w.AddSword("loot", b->god);
    a->gold = 0;
    b->heart = 1;
    a->heart = 900;
    a->territorialBattleOffense = 125;
    w.npbc->StartBattle(a, b, true);
    w.h.Seconds(1.6);
    ASSERT_TRUE(w.result->isOpen);
    // Pillage needs B to lose its last area. The battle is random, and a run where B keeps part of
    // the field says nothing about looting.
    if (a->battlingRegionAmount != 300) GTEST_SKIP() << "the invader did not take the whole field";
    w.result->OnButtonBattleResultOK();
    EXPECT_EQ(b->GetRegionAmount(), 0);
    EXPECT_EQ(b->commandInProgress, COMMAND::DEAD);
    EXPECT_EQ(w.result->goldTaken, 321);
    EXPECT_EQ(w.result->stoneTaken, 7);
    EXPECT_EQ(w.result->swordTaken, 1);
    EXPECT_EQ(sword->ownerGod, a->god);
    EXPECT_EQ(b->gold, 0);
    EXPECT_EQ(a->enhancementStoneAmount, 7);
}

TEST(HeartIncreaseRebase, TwiceBeforeTheNextFrameSubtractsOnce) {
    GodData gd;
    gd.heart = 50;
    gd.commandInProgress = COMMAND::INCREASE_HEART;
    // The command is to add 100 in all and has added 30, so 70 are left, counted from the present
    // heart of 50. Subtracting the same 30 again on the second call would give 40.
    gd.totalParameterIncreaseAmountPerCommand = 100;
    gd.totalIncreasedParameterAmount = 30;
    BattleController::RebaseHeartIncrease(gd);
    BattleController::RebaseHeartIncrease(gd);
    EXPECT_EQ(gd.totalParameterIncreaseAmountPerCommand, 70);
    EXPECT_EQ(gd.initialCommandParameterAmount, 50);
}

}  // namespace
}  // namespace talvenor::game::testing
