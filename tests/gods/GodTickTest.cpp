/*
 * Steps a small world frame by frame and checks what the ticks do to a god: paying income or
 * upkeep, ending a god without territory, and running a command until its time is up. Time passes
 * only through w.h, and it flows for the gods only while the player has a command. A typical test
 * sets fields, starts a command or writes its state directly, lets time pass, then reads the god
 * or the events recorded in w.events. Frames of a quarter or half second are exact in binary, so
 * their sums meet planned times exactly.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "tests/gods/GodWorld.h"

namespace talvenor::game {
namespace {

using testing::GodWorld;

// ---- income ----

TEST(GodIncome, FollowsTheDifferenceOfEconomyAndHeart) {
    struct Case {
        int32_t economy, heart, income;
    };
    const Case cases[] = {
        {100, 40, 210}, {100, 99, 151}, {100, 100, 1}, {60, 80, -20}, {0, 0, 1}, {0, 1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GodData::ComputeIncome(c.economy, c.heart), c.income)
            << "economy " << c.economy << " heart " << c.heart;
    }
}

// Income is the number of units per 100 seconds, so at 210 one unit takes about 0.476 s. A single
// frame of 2 s holds four of them, and the 0.095 s left over must stay in secPassedFromLastIncome
// for the next frame.
TEST(GodIncome, ALongFramePaysSeveralUnitsAndCarriesTheRest) {
    GodWorld w;
    GodData* p = w.AddPlayer(GOD::ROMAN_EMP, 100, 40);
    w.AddRect(GOD::ROMAN_EMP, REGION_ID::ITALY_NORTH, -300, 0);
    // The stored amount is set by hand to match the 300 years held, because a god whose
    // regionAmount is 0 dies at its next flowing tick.
    p->regionAmount = 300;
    w.StartScene();
    w.h.Frame(2.0f);
    EXPECT_EQ(p->gold, 4);
    EXPECT_NEAR(p->secPassedFromLastIncome, 2.0f - 4 * (100.0f / 210.0f), 1e-4);
    EXPECT_FLOAT_EQ(p->income, 210);
}

TEST(GodIncome, EqualEconomyAndHeartPaysOneGoldPerHundredSeconds) {
    GodWorld w;
    GodData* p = w.AddPlayer(GOD::ROMAN_EMP, 100, 100);
    w.AddRect(GOD::ROMAN_EMP, REGION_ID::ITALY_NORTH, -300, 0);
    p->regionAmount = 300;
    w.StartScene();
    w.h.SetFrameSeconds(0.5f);
    w.h.Seconds(99.5);
    EXPECT_EQ(p->gold, 0);
    w.h.Seconds(1.0);
    EXPECT_EQ(p->gold, 1);
}

// An income of -20 takes one unit every 5 s. The 3 gold last for 15 s, and the unit due at 20 s
// comes out of the heart instead.
TEST(GodIncome, UpkeepSpendsGoldFirstThenHeartNeverBelowZero) {
    GodWorld w;
    GodData* p = w.AddPlayer(GOD::ROMAN_EMP, 60, 80);
    w.AddRect(GOD::ROMAN_EMP, REGION_ID::ITALY_NORTH, -300, 0);
    p->regionAmount = 300;
    p->gold = 3;
    w.StartScene();
    w.h.SetFrameSeconds(0.25f);
    w.h.Seconds(15.0);
    EXPECT_EQ(p->gold, 0);
    EXPECT_EQ(p->heart, 80);
    w.h.Seconds(5.0);
    EXPECT_EQ(p->gold, 0);
    EXPECT_EQ(p->heart, 79);
    // The lower heart shrinks the upkeep to 19: the next heart goes after 100 / 19 s.
    w.h.Seconds(5.0);
    EXPECT_EQ(p->heart, 79);
    w.h.Seconds(0.5);
    EXPECT_EQ(p->heart, 78);
}

TEST(GodIncome, TheHeartStopsAtZero) {
    GodWorld w;
    GodData* p = w.AddPlayer(GOD::ROMAN_EMP, 0, 1);
    w.AddRect(GOD::ROMAN_EMP, REGION_ID::ITALY_NORTH, -300, 0);
    p->regionAmount = 300;
    w.StartScene();
    // Income -1: one unit every 100 s; three units in one frame still leave 0.
    w.h.Frame(300.0f);
    EXPECT_EQ(p->heart, 0);
    // Economy 0 and heart 0 would give an income of +1, but the rest of this long frame must not
    // pay out at that rate. Otherwise the 200 s left after the first unit would bring 2 gold.
    EXPECT_EQ(p->gold, 0);
}

// A player without a command stops the clock for the other gods as well. HAN has 1 s left on its
// search and keeps all of it through a 5 s frame, and its previousCIP is not even updated to
// SEARCH.
TEST(GodTick, NothingAccruesWhileThePlayerIsIdle) {
    GodWorld w;
    GodData* p = w.AddPlayer(GOD::ROMAN_EMP, 100, 40);
    GodData* other = w.AddGod(GOD::HAN, 100, 40);
    other->commandInProgress = COMMAND::SEARCH;
    other->secsLeftUntilNextCommand = 1;
    w.AddRect(GOD::ROMAN_EMP, REGION_ID::ITALY_NORTH, -300, 0);
    w.AddRect(GOD::HAN, REGION_ID::NORTH_CHINA_CTR, -300, 0);
    p->regionAmount = other->regionAmount = 300;
    w.StartScene();
    p->commandInProgress = COMMAND::NONE;
    w.h.Frame(5.0f);
    EXPECT_EQ(p->gold, 0);
    EXPECT_EQ(other->gold, 0);
    EXPECT_FLOAT_EQ(other->secsLeftUntilNextCommand, 1);
    EXPECT_EQ(other->previousCIP, COMMAND::NONE);
    EXPECT_FLOAT_EQ(w.gdc->passedMainSceneSecs, 0);
}

TEST(GodTick, ThePlayersFlowingTimeCountsAsMainSceneTime) {
    GodWorld w;
    GodData* p = w.AddPlayer(GOD::ROMAN_EMP);
    w.AddRect(GOD::ROMAN_EMP, REGION_ID::ITALY_NORTH, -300, 0);
    // A second living god is present so that adding up the time of every god, not just the
    // player's, would show as more than 2 s.
    w.AddGod(GOD::HAN)->regionAmount = 10;
    p->regionAmount = 300;
    w.StartScene();
    w.h.SetFrameSeconds(0.5f);
    w.h.Frames(4);
    EXPECT_FLOAT_EQ(w.gdc->passedMainSceneSecs, 2.0f);
}

// ---- death ----

TEST(GodTick, AGodWithoutTerritoryDiesAtItsNextFlowingTick) {
    GodWorld w;
    w.AddPlayer(GOD::ROMAN_EMP)->regionAmount = 300;
    w.AddRect(GOD::ROMAN_EMP, REGION_ID::ITALY_NORTH, -300, 0);
    GodData* han = w.AddGod(GOD::HAN, 100, 50);
    // A rectangle from year 0 to year 0 spans no time, so it adds nothing to the region amount
    // although HAN does own a rectangle.
    OccupiedRegionController* orc = w.AddRect(GOD::HAN, REGION_ID::NORTH_CHINA_CTR, 0, 0);
    // Named so that its removal can be checked without touching the freed rectangle.
    orc->node()->SetName("empty rectangle of the dying god");
    w.StartScene();
    // The death check goes by the stored amount, so it is recounted here before the frame runs.
    han->UpdateRegionAmount();
    ASSERT_EQ(han->regionAmount, 0);
    w.h.Frame(0.1f);
    EXPECT_EQ(han->commandInProgress, COMMAND::DEAD);
    EXPECT_EQ(han->heart, 0);
    EXPECT_EQ(w.h.scene().Find("empty rectangle of the dying god"), nullptr);
    EXPECT_TRUE(w.gdc->GetNormalORCList(GOD::HAN).empty());
    // The dead god's tick stops at once from now on.
    const int32_t gold = han->gold;
    // If the dead god were still paid, an economy of 100 and a heart of 0 would bring 250 per 100
    // s, or 25 gold in this frame.
    w.h.Frame(10.0f);
    EXPECT_EQ(han->gold, gold);
}

// ---- develop and heart increase ----

class GodCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Breadth 100 over 200 years: 200 region units, so the economy ceiling is 200.
        player = w.AddPlayer(GOD::ROMAN_EMP, 100, 100);
        w.AddRect(GOD::ROMAN_EMP, REGION_ID::ITALY_NORTH, -300, -100);
        player->UpdateRegionAmount();
        w.StartScene();
        // At this length a command of 12.5 s ends on exactly its fiftieth frame.
        w.h.SetFrameSeconds(0.25f);
        player->intellect = 70;
        player->speed = 90;  // S = 160: 12.5 s per command
        player->gold = 500;
    }

    GodWorld w;
    GodData* player = nullptr;
};

TEST_F(GodCommandTest, DevelopGrowsLinearlyFromItsStartValue) {
    player->goldToConsumeInThisCommand = 200;
    player->Develop();
    EXPECT_EQ(player->gold, 300);
    EXPECT_FLOAT_EQ(player->totalSecsPerCommand, 12.5f);
    EXPECT_FLOAT_EQ(player->totalParameterIncreaseAmountPerCommand, 20);
    w.h.Seconds(5.0);
    EXPECT_EQ(player->economy, 108);
    // What others did to the economy meanwhile is overwritten by the next frame.
    player->economy = 50;
    w.h.Frames(1);
    EXPECT_EQ(player->economy, 108);
    w.h.Seconds(7.5);
    EXPECT_EQ(player->economy, 120);
    EXPECT_EQ(player->commandInProgress, COMMAND::NONE);
    EXPECT_FLOAT_EQ(player->secsLeftUntilNextCommand, 0);
}

TEST_F(GodCommandTest, TheLastFrameMayCarryDevelopPastItsPlan) {
    player->goldToConsumeInThisCommand = 200;
    player->Develop();
    w.h.SetFrameSeconds(2.0f);
    // Six frames reach only 12 s, so the command is still running and the seventh is counted in
    // full.
    w.h.Frames(7);  // 14 s of a 12.5 s command: 20 × 1.12 = 22.4
    EXPECT_EQ(player->commandInProgress, COMMAND::NONE);
    EXPECT_EQ(player->economy, 122);
}

// The plan would reach 190 + 20 = 210, but the 200 region units held cap it at 200.
TEST_F(GodCommandTest, DevelopStopsAtTheEconomyCeiling) {
    player->economy = 190;
    player->goldToConsumeInThisCommand = 200;
    player->Develop();
    w.h.Seconds(13.0);
    EXPECT_EQ(player->economy, 200);
}

// The territory is recounted while the command runs, with no call from the test. The ceiling
// therefore rises from 200 to 300 in time for the full 190 + 20 = 210.
TEST_F(GodCommandTest, DevelopSeesTerritoryGainedDuringTheCommand) {
    player->economy = 190;
    player->goldToConsumeInThisCommand = 200;
    player->Develop();
    w.h.Seconds(5.0);
    EXPECT_EQ(player->economy, 198);
    // Colonized meanwhile: 100 more region units, not yet counted in regionAmount.
    w.AddRect(GOD::ROMAN_EMP, REGION_ID::ITALY_SOUTH, 0, 100);
    w.h.Seconds(7.5);
    EXPECT_EQ(player->economy, 210);
    EXPECT_EQ(player->regionAmount, 300);
}

// The increase is counted from a stored start value, as in Develop, so a loss of heart in between
// would be overwritten unless the start is moved. After 5 s, 8 of the 20 are credited. The reset
// makes 58 the new start and 12 the new plan, which ends at 70.
TEST_F(GodCommandTest, HeartIncreaseRebasesAfterABattle) {
    player->territorialBattleOffense = 100;
    player->chronicalBattleOffense = 90;
    player->bonusTerritorialBattleOffense = 3;
    player->bonusChronicalBattleOffense = 3;
    player->goldToConsumeInThisCommand = 150;
    EXPECT_EQ(player->GetHeartIncreaseAmount(), 20);
    player->heart = 100;
    player->IncreaseHeart();
    w.h.Seconds(5.0);  // 40 % of 20
    EXPECT_EQ(player->heart, 108);
    // A battle took 50 heart; the remaining 12 are credited on top of what is left.
    player->heart = 58;
    player->ResetHeartIncreaseAfterBattle();
    EXPECT_FLOAT_EQ(player->totalParameterIncreaseAmountPerCommand, 12);
    w.h.Seconds(7.5);
    EXPECT_EQ(player->commandInProgress, COMMAND::NONE);
    EXPECT_EQ(player->heart, 70);
}

// Gold works in steps and not in proportion: 50 and 99 buy the same 8, 100 and 199 the same 13.
// Results are cut down to whole numbers, so a weak god can gain nothing at all from a command.
TEST(GodCommandAmounts, DevelopmentAndHeartAmountsTruncate) {
    GodData gd;
    gd.intellect = 70;
    struct Case {
        int32_t gold, develop;
    };
    for (const Case c : {Case{50, 8}, Case{99, 8}, Case{100, 13}, Case{199, 13}, Case{200, 20}}) {
        gd.goldToConsumeInThisCommand = c.gold;
        EXPECT_EQ(gd.GetDevelopmentAmount(), c.develop) << c.gold << " gold";
    }
    gd.bonusIntellect = 1;  // (70 + 1) / 8 is still 8
    gd.goldToConsumeInThisCommand = 50;
    EXPECT_EQ(gd.GetDevelopmentAmount(), 8);
    gd.territorialBattleOffense = 15;
    gd.chronicalBattleOffense = 0;
    EXPECT_EQ(gd.GetHeartIncreaseAmount(), 0);  // 15 / 16 rounds to nothing
}

// The cases fit 2000 divided by the sum of speed, intellect and both bonuses: 2000 / 160 = 12.5 s
// and 2000 / 400 = 5 s. The stone divides the result by nine.
TEST(GodCommandAmounts, DurationsComeFromSpeedAndIntellect) {
    GodData gd;
    struct Case {
        int32_t speed, intellect, bonus;
        bool stone;
        float secs;
    };
    const Case cases[] = {
        {90, 70, 0, false, 12.5f},
        {200, 200, 0, false, 5.0f},
        {85, 65, 5, false, 12.5f},  // bonuses count: 85 + 5 + 65 + 5
        {90, 70, 0, true, 12.5f / 9.0f},
    };
    for (const Case& c : cases) {
        gd.speed = c.speed;
        gd.intellect = c.intellect;
        gd.bonusSpeed = gd.bonusIntellect = c.bonus;
        gd.enhanceCommandSpeed = c.stone;
        EXPECT_FLOAT_EQ(gd.GetTotalSecsForCommand(), c.secs);
    }
}

TEST_F(GodCommandTest, TheStoneSpeedUpFinishesNineTimesFasterAndCostsOneStone) {
    player->enhancementStoneAmount = 2;
    player->enhanceCommandSpeed = true;
    player->goldToConsumeInThisCommand = 50;
    player->Develop();
    // The stone is paid when the command starts, not when it ends.
    EXPECT_EQ(player->enhancementStoneAmount, 1);
    EXPECT_NEAR(player->totalSecsPerCommand, 1.3889f, 1e-3);
    w.h.Seconds(1.5);
    EXPECT_EQ(player->commandInProgress, COMMAND::NONE);
    // The sixth frame ends at 1.5 s, past the planned 1.39 s, so the increase is 8 × 1.08 = 8.64,
    // which truncates to 8.
    EXPECT_EQ(player->economy, 108);
    // Cleared at the turn end.
    EXPECT_FALSE(player->enhanceCommandSpeed);
}

TEST_F(GodCommandTest, SearchCostsNoGoldAndShowsThePlayersFinding) {
    player->Search();
    EXPECT_EQ(player->gold, 500);
    // The queued numbers are drawn in this order when the search ends at 12.5 s, so both have to
    // be in place before time moves on. A search that finds nothing is still reported, with a null
    // item.
    w.h.random.PushInt(99);  // no item search
    w.h.random.PushInt(99);  // nothing found
    w.h.Seconds(13.0);
    EXPECT_EQ(player->commandInProgress, COMMAND::NONE);
    ASSERT_EQ(w.events->searches.size(), 1u);
    EXPECT_EQ(w.events->searches[0].item, nullptr);
    ASSERT_EQ(w.events->playerTurnEnds.size(), 1u);
    EXPECT_EQ(w.events->playerTurnEnds[0], COMMAND::SEARCH);
}

// The pause takes as long as any command of this god, 12.5 s, so it is still on at 12 s and over
// at 13 s.
TEST_F(GodCommandTest, AfterBattleIsAPauseOfOneCommand) {
    player->SetAfterBattle();
    EXPECT_EQ(player->commandInProgress, COMMAND::AFTER_BATTLE);
    w.h.Seconds(12.0);
    EXPECT_EQ(player->commandInProgress, COMMAND::AFTER_BATTLE);
    w.h.Seconds(1.0);
    EXPECT_EQ(player->commandInProgress, COMMAND::NONE);
    EXPECT_EQ(player->gold, 500);  // income 1: no gold yet after 13 s
}

// Unlike the automatic god in the next test, the player stays at rest however much time passes,
// and no turn end is reported.
TEST_F(GodCommandTest, ThePlayersRestHasNoTimer) {
    player->Rest();
    w.h.Seconds(60.0);
    EXPECT_EQ(player->commandInProgress, COMMAND::REST);
    EXPECT_TRUE(w.events->playerTurnEnds.empty());
}

TEST_F(GodCommandTest, AnAutomaticRestOfZeroSecondsEndsAtTheNextFlowingTick) {
    GodData* han = w.AddGod(GOD::HAN);
    w.AddRect(GOD::HAN, REGION_ID::NORTH_CHINA_CTR, -300, 0);
    han->regionAmount = 300;
    han->heart = 100;
    han->economy = 100;
    han->enhanceCommandSpeed = true;
    han->commandInProgress = COMMAND::REST;
    // Storing REST here as well means that the SEARCH found in previousCIP at the end can only
    // have been written by the ticks.
    han->previousCIP = COMMAND::REST;
    han->secsLeftUntilNextCommand = han->totalSecsPerCommand = 0;
    w.h.Frames(2);  // the first frame starts the new god
    // The rest ended and the automatic player chose at once, in the same tick: with heart 100
    // and no gold, a search for gold.
    EXPECT_EQ(han->commandInProgress, COMMAND::SEARCH);
    EXPECT_EQ(han->previousCIP, COMMAND::SEARCH);
    EXPECT_FALSE(han->enhanceCommandSpeed);  // its turn ended before the new command
}

// ---- enhancement completion ----

TEST_F(GodCommandTest, SwordEnhancementRaisesTheGradeOnExpiry) {
    ItemData* sword =
        w.AddItem("Gladius", ITEM_TYPE::WEAPON, REGION_ID::ITALY_NORTH, -300, -200, GOD::ROMAN_EMP);
    sword->offense = GRADE::C;
    sword->trick = GRADE::S;
    struct Case {
        COMMAND command;
        GRADE ItemData::*grade;
        GRADE after;
    };
    const Case cases[] = {
        {COMMAND::ENH_WPN_OFN, &ItemData::offense, GRADE::B},
        {COMMAND::ENH_WPN_DEF, &ItemData::defense, GRADE::A},
        {COMMAND::ENH_WPN_TRK, &ItemData::trick, GRADE::S},  // S stays S
    };
    for (const Case& c : cases) {
        player->commandInProgress = c.command;
        player->enhancingItemData = sword;
        player->secsLeftUntilNextCommand = player->totalSecsPerCommand = 1;
        w.h.Seconds(1.0);
        EXPECT_EQ(sword->*c.grade, c.after);
        EXPECT_EQ(player->enhancingItemData, nullptr);
        EXPECT_EQ(player->commandInProgress, COMMAND::NONE);
        player->commandInProgress = COMMAND::REST;
    }
}

// The expiry has to accept a null sword: the turn still ends, the event still names the command,
// and no error is logged.
TEST_F(GodCommandTest, ASwordEnhancementWhoseSwordIsGoneEndsNormally) {
    // A game saved mid-enhancement whose sword the catalogue no longer has.
    engine::LogCapture log;
    player->commandInProgress = COMMAND::ENH_WPN_DEF;
    player->previousCIP = COMMAND::ENH_WPN_DEF;
    player->enhancingItemData = nullptr;
    player->secsLeftUntilNextCommand = player->totalSecsPerCommand = 1;
    w.h.Seconds(1.25);
    EXPECT_EQ(player->commandInProgress, COMMAND::NONE);
    ASSERT_EQ(w.events->playerTurnEnds.size(), 1u);
    EXPECT_EQ(w.events->playerTurnEnds[0], COMMAND::ENH_WPN_DEF);
    EXPECT_FALSE(log.Contains("[ERROR]"));
}

// Offense and speed would both reach 130 and stop at 125, while the other two get their full
// amounts. Once applied, the speed amount is cleared so that it cannot count twice, but
// goldToConsume keeps its 100.
TEST_F(GodCommandTest, ParameterEnhancementAddsItsAmountsCappedAtTheMaxima) {
    player->territorialBattleOffense = 120;
    player->chronicalBattleOffense = 50;
    player->intellect = 70;
    player->speed = 90;
    player->enhancingParametersData = {100, 1, 10, 10, 5, 40};
    player->commandInProgress = COMMAND::ENH_PARAMETER;
    player->secsLeftUntilNextCommand = player->totalSecsPerCommand = 0.5f;
    w.h.Seconds(0.5);
    EXPECT_EQ(player->territorialBattleOffense, 125);
    EXPECT_EQ(player->chronicalBattleOffense, 60);
    EXPECT_EQ(player->intellect, 75);
    EXPECT_EQ(player->speed, 125);
    EXPECT_EQ(player->enhancingParametersData.enhancingSpeedAmount, 0);
    EXPECT_EQ(player->enhancingParametersData.goldToConsume, 100);
}

// ---- the player's turn end ----

TEST_F(GodCommandTest, ThePlayersTurnEndReclampsGoldCountsSwordsAndMovesTheView) {
    w.AddItem("Gladius", ITEM_TYPE::WEAPON, REGION_ID::ITALY_NORTH, -300, -200, GOD::ROMAN_EMP);
    w.AddItem("Commentarii", ITEM_TYPE::BOOK, REGION_ID::ITALY_NORTH, -300, -200, GOD::ROMAN_EMP);
    player->gold = 1500;  // above the limit of 999 for economy 100
    player->goldToConsumeInThisCommand = 50;
    player->Develop();
    w.h.Seconds(13.0);
    EXPECT_EQ(player->gold, 999);
    EXPECT_EQ(player->swordAmount, 1);
    ASSERT_EQ(w.events->playerTurnEnds.size(), 1u);
    EXPECT_EQ(w.events->playerTurnEnds[0], COMMAND::DEVELOP);
    ASSERT_EQ(w.events->moves.size(), 1u);
}

}  // namespace
}  // namespace talvenor::game
