// The commands asked and run on the model alone, without any screen: what a quote refuses, that
// its price is what running takes, and that its planned gain is what the command plans.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "game/gods/GodCommands.h"
#include "game/items/SwordCommands.h"
#include "tests/gods/GodWorld.h"

namespace talvenor::game {
namespace {

using commands::Refusal;
using testing::GodWorld;

// One player god with 300 years in a single column and fixed parameters. The command is cleared
// after the scene has started, so a command seen later in a test was set by the call under test.
struct CommandWorld {
    GodWorld w;
    GodData* god = nullptr;
    CommandWorld() {
        engine::Log::SetEcho(false);
        god = w.AddPlayer(GOD::ROMAN_EMP, 100, 100);
        w.AddRect(GOD::ROMAN_EMP, REGION_ID::ITALY_NORTH, -300, 0);
        w.StartScene();
        god->commandInProgress = COMMAND::NONE;
        god->intellect = 80;
        god->chronicalBattleOffense = 60;
        god->territorialBattleOffense = 60;
    }
};

// The least amount of 50 gold is tested first, then the ceiling, then the asked amount against the
// gold held. The row with 49 gold also sits at both ceilings yet reports the gold, which fixes
// that order. Holding exactly what is asked is enough: 200 against 200 passes, 150 against 200
// does not.
TEST(GodCommands, DevelopAndHeartRefuseInTheOrderTheDialogsSayIt) {
    struct Case {
        const char* name;
        int32_t gold, economy, heart, asked;
        Refusal develop, heart_;
    };
    // Territory of 300 years at breadth 100: the economy's ceiling is 300.
    const Case cases[] = {
        {"fine", 500, 100, 100, 200, Refusal::NONE, Refusal::NONE},
        {"short of the least", 49, 300, 999, 0, Refusal::NOT_ENOUGH_GOLD, Refusal::NOT_ENOUGH_GOLD},
        {"at the ceilings", 500, 300, 999, 0, Refusal::ECONOMY_AT_MAX, Refusal::HEART_AT_MAX},
        {"more asked than held", 150, 100, 100, 200, Refusal::NOT_ENOUGH_GOLD,
         Refusal::NOT_ENOUGH_GOLD},
        {"exactly held", 200, 100, 100, 200, Refusal::NONE, Refusal::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new world, so no gold, command or plan carries over from the row before.
        CommandWorld cw;
        cw.god->gold = c.gold;
        cw.god->economy = c.economy;
        cw.god->heart = c.heart;
        EXPECT_EQ(commands::QuoteDevelop(*cw.god, c.asked).refusal, c.develop);
        EXPECT_EQ(commands::QuoteIncreaseHeart(*cw.god, c.asked).refusal, c.heart_);
    }
}

// The quote is taken first, because running the command changes the gold it is based on. The
// leftover 7 must not reach the price: with 500 gold and 100 asked, 400 has to remain, not 393.
TEST(GodCommands, RunningTakesTheQuotedGoldAndPlansTheQuotedGain) {
    struct Case {
        int32_t gold;
        bool heart;
        bool speedUp;
        int32_t stones;
    };
    const Case cases[] = {
        {50, false, false, 0},
        {100, false, true, 1},
        {200, true, true, 0},
        {400, true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.gold << (c.heart ? " heart" : " develop"));
        CommandWorld cw;
        GodData& g = *cw.god;
        g.gold = 500;
        g.enhancementStoneAmount = c.stones;
        g.goldToConsumeInThisCommand = 7;  // whatever an earlier command left
        const commands::Quote q =
            c.heart ? commands::QuoteIncreaseHeart(g, c.gold) : commands::QuoteDevelop(g, c.gold);
        ASSERT_TRUE(q.ok());
        EXPECT_EQ(q.gold, c.gold);
        EXPECT_GT(q.gain, 0);
        if (c.heart)
            commands::IncreaseHeart(g, c.gold, c.speedUp);
        else
            commands::Develop(g, c.gold, c.speedUp);
        EXPECT_EQ(g.commandInProgress, c.heart ? COMMAND::INCREASE_HEART : COMMAND::DEVELOP);
        EXPECT_EQ(g.gold, 500 - q.gold);
        // The planned total is cut to a whole number before it is compared with the quote's gain.
        EXPECT_EQ(static_cast<int32_t>(g.totalParameterIncreaseAmountPerCommand), q.gain);
        // A speed-up without a stone is no speed-up, and spends nothing.
        const bool sped = c.speedUp && c.stones > 0;
        // The 100 gold row asks for speed with one stone, gets it and ends with none. The 200 gold
        // row asks without a stone and runs at normal speed. The 400 gold row does not ask, so
        // both its stones stay.
        EXPECT_EQ(g.enhanceCommandSpeed, sped);
        EXPECT_EQ(g.enhancementStoneAmount, c.stones - (sped ? 1 : 0));
    }
}

// The search starts in both cases. The count ends at 0 either way, once because there was no stone
// and once because the only one was spent.
TEST(GodCommands, SearchSpeedUpNeedsAStone) {
    for (int32_t stones : {0, 1}) {
        CommandWorld cw;
        cw.god->enhancementStoneAmount = stones;
        commands::Search(*cw.god, true);
        EXPECT_EQ(cw.god->commandInProgress, COMMAND::SEARCH);
        EXPECT_EQ(cw.god->enhanceCommandSpeed, stones > 0);
        EXPECT_EQ(cw.god->enhancementStoneAmount, 0);
    }
}

// The heart must reach a tenth of the asked gold: 400 gold needs 40, so 39 is refused. Asking for
// 0 still needs the least amount, which 49 gold misses. The last row has gold and heart to spare,
// so only the full table can refuse it.
TEST(GodCommands, ColonizeAmountNeedsABlankGoldAndATenthInHeart) {
    struct Case {
        const char* name;
        int32_t gold, heart, asked;
        bool full;
        Refusal refusal;
    };
    const Case cases[] = {
        {"fine", 400, 40, 400, false, Refusal::NONE},
        {"heart short of a tenth", 400, 39, 400, false, Refusal::NOT_ENOUGH_HEART},
        {"gold short", 399, 40, 400, false, Refusal::NOT_ENOUGH_GOLD},
        {"below the least", 49, 100, 0, false, Refusal::NOT_ENOUGH_GOLD},
        {"table full", 400, 100, 100, true, Refusal::TABLE_FULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandWorld cw;
        cw.god->gold = c.gold;
        cw.god->heart = c.heart;
        // The flag is set directly, which spares the test from covering the whole table with
        // rectangles.
        cw.w.ctc->allRegionsOccupied = c.full;
        EXPECT_EQ(commands::QuoteColonize(*cw.god, c.asked).refusal, c.refusal);
    }
}

// The price is the asked gold times (years used / reach + 0.25), never more than the asked gold.
// With 200 gold and a reach of 100, 30 years cost 200 × 0.55 = 110 and 10 years cost 200 × 0.35 =
// 70. From 75 years on the whole 200 is due, and 0 years still cost the quarter, 50.
TEST(GodCommands, ColonizePriceIsTheShareOfTheReachUsedPlusAQuarter) {
    CommandWorld cw;
    GodData& g = *cw.god;
    RegionData& column = *cw.w.columns[5];
    column.breadth = 40;
    // The bonus is subtracted so that base and bonus together make exactly 100, whatever bonus the
    // god has.
    g.chronicalBattleOffense = 100 - g.bonusChronicalBattleOffense;
    g.gold = 500;
    // 200 gold reach 100 years here; the price never depends on gold already on the god.
    g.goldToConsumeInThisCommand = 50;
    // The expected prices below are shares of this reach, so the test stops here if it is not 100.
    ASSERT_EQ(commands::ColonizeReach(column, g, 200), 100);
    struct Case {
        int32_t years, price;
    } cases[] = {{30, 110}, {75, 200}, {90, 200}, {0, 50}, {10, 70}};
    for (const Case& c : cases) {
        const commands::Quote q =
            commands::QuoteColonizeRange(g, column, 200, -200, -200 + c.years);
        EXPECT_EQ(q.gold, c.price) << c.years << " years";
        // The gain is the full reach the gold buys, not the years chosen, so it stays at 100 in
        // each row.
        EXPECT_EQ(q.gain, 100);
        EXPECT_TRUE(q.ok());
    }
    // No reach at all takes the whole amount; short gold refuses.
    g.chronicalBattleOffense = -g.bonusChronicalBattleOffense;
    // Base and bonus now cancel to 0, so there is no reach to take a share of. The price falls
    // back to the full 200 although only 30 years are chosen.
    EXPECT_EQ(commands::QuoteColonizeRange(g, column, 200, -200, -170).gold, 200);
    g.chronicalBattleOffense = 100 - g.bonusChronicalBattleOffense;
    // One gold short of the 110 that these 30 years cost.
    g.gold = 109;
    EXPECT_EQ(commands::QuoteColonizeRange(g, column, 200, -200, -170).refusal,
              Refusal::NOT_ENOUGH_GOLD);
    EXPECT_EQ(g.goldToConsumeInThisCommand, 50) << "asking changes nothing";
}

// Half the reach goes to each side of the anchor: 50 with a reach of 20 gives 40..60. Halving in
// whole numbers turns 21 into 10 a side, so it places like 20. At an edge the far end is counted
// from the limit with one year added: 0 + 20 + 1 = 21 at the top, 100 - 20 + 1 = 81 at the bottom.
TEST(GodCommands, ColonizeRangeIsPlacedAlikeForThePlayerAndTheAutomaticPlayer) {
    struct Case {
        int32_t F, T, reach, anchor, from, to;
    };
    const Case cases[] = {
        {0, 100, 200, 50, 0, 100},   // the reach covers the strip
        {0, 100, 20, 50, 40, 60},    // centred on the tap
        {0, 100, 20, 0, 0, 21},      // clamped at the top: a year longer
        {0, 100, 20, 100, 81, 100},  // clamped at the bottom: a year shorter
        {0, 100, 21, 100, 81, 100},  // an odd reach loses its odd year
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.F << ".." << c.T << " reach " << c.reach << " at " << c.anchor);
        const YearRange r = PlaceColonizeRange(c.F, c.T, c.reach, c.anchor);
        EXPECT_EQ(r.fromYear, c.from);
        EXPECT_EQ(r.toYear, c.to);
    }
}

TEST(GodCommands, ParameterEnhancementQuotePlanAndRun) {
    CommandWorld cw;
    GodData& g = *cw.god;
    // Points that lift a value past 100 cost one stone each. Five points from 98 reach 103, so
    // three of them need stones. One more on a value already at 124 makes four, and the god holds
    // three.
    g.territorialBattleOffense = 98;
    g.chronicalBattleOffense = 124;
    g.maxChronicalBattleOffense = 125;
    g.intellect = 50;
    g.gold = 1000;
    g.enhancementStoneAmount = 3;
    struct Case {
        const char* name;
        // The first three numbers are territorial offence, chronical offence and intellect, in
        // that order. Two points on a chronical offence of 124 would pass its maximum of 125.
        commands::ParameterPoints points;
        Refusal refusal;
    };
    const Case cases[] = {
        {"nothing chosen", {0, 0, 0, 0}, Refusal::NOTHING_CHOSEN},
        {"past the maximum", {0, 2, 0, 0}, Refusal::AT_MAX},
        {"stones short", {5, 1, 0, 0}, Refusal::NOT_ENOUGH_STONES},  // 3 + 1 stones
        {"fine", {5, 0, 1, 0}, Refusal::NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(commands::QuoteEnhanceParameters(g, c.points).refusal, c.refusal) << c.name;
    const commands::ParameterPoints points{5, 0, 1, 0};
    const commands::Quote q = commands::QuoteEnhanceParameters(g, points);
    // Gold is priced separately for each parameter from its present value, then added up.
    EXPECT_EQ(q.gold, commands::ParameterGoldPrice(98, 5) + commands::ParameterGoldPrice(50, 1));
    EXPECT_EQ(q.stones, 3);
    g.gold = q.gold - 1;
    EXPECT_EQ(commands::QuoteEnhanceParameters(g, points).refusal, Refusal::NOT_ENOUGH_GOLD);
    // Ten gold above the price, so the 10 left at the end shows that exactly the quoted amount was
    // taken.
    g.gold = q.gold + 10;
    // EnhanceParameters receives only the god, so the chosen points have to be stored on it by
    // this call first.
    commands::PlanParameterEnhancement(g, points);
    commands::EnhanceParameters(g);
    EXPECT_EQ(g.commandInProgress, COMMAND::ENH_PARAMETER);
    EXPECT_EQ(g.gold, 10);
    EXPECT_EQ(g.enhancementStoneAmount, 0);
    EXPECT_EQ(g.enhancingParametersData.enhancingTerrOfnAmount, 5);
    EXPECT_EQ(g.enhancingParametersData.enhancingIntAmount, 1);
}

// Either condition alone opens the choice: one value at 99 without a stone, or one stone with all
// four values at 100. The sword choice is shown closed without a stone and open with one.
TEST(GodCommands, ParameterEnhancementIsOfferedWithAStoneOrAValueBelowAHundred) {
    CommandWorld cw;
    GodData& g = *cw.god;
    g.territorialBattleOffense = g.chronicalBattleOffense = g.intellect = g.speed = 100;
    g.enhancementStoneAmount = 0;
    EXPECT_FALSE(commands::CanChooseParameterEnhancement(g));
    EXPECT_FALSE(commands::CanChooseSwordEnhancement(g));
    g.speed = 99;
    EXPECT_TRUE(commands::CanChooseParameterEnhancement(g));
    g.speed = 100;
    g.enhancementStoneAmount = 1;
    EXPECT_TRUE(commands::CanChooseParameterEnhancement(g));
    EXPECT_TRUE(commands::CanChooseSwordEnhancement(g));
}

// The price belongs to the grade the sword has now, and each raise also takes one stone. A refused
// quote still carries its price: grade B reports 200 when 199 is held, and grade A reports 300
// when only the stone is missing. Grade S has nothing above it and reports -1.
TEST(GodCommands, SwordGradeRaiseCostsItsGradesPriceAndAStone) {
    struct Case {
        GRADE grade;
        int32_t gold, stones;
        Refusal refusal;
        int32_t price;
    };
    const Case cases[] = {
        {GRADE::D, 50, 1, Refusal::NONE, 50},
        {GRADE::C, 100, 1, Refusal::NONE, 100},
        {GRADE::B, 199, 1, Refusal::NOT_ENOUGH_GOLD, 200},
        {GRADE::A, 300, 0, Refusal::NOT_ENOUGH_STONES, 300},
        {GRADE::S, 999, 1, Refusal::AT_MAX, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.grade));
        CommandWorld cw;
        GodData& g = *cw.god;
        ItemData* sword = cw.w.AddItem("Gladius", ITEM_TYPE::WEAPON, REGION_ID::ITALY_NORTH, -100,
                                       0, GOD::ROMAN_EMP);
        // Offence is already at S, so the offence quote below must answer AT_MAX in each row. That
        // includes the row without stones, which shows that the maximum is tested before the
        // stones.
        sword->offense = GRADE::S;
        sword->defense = c.grade;
        g.gold = c.gold;
        g.enhancementStoneAmount = c.stones;
        const commands::Quote q = commands::QuoteEnhanceSword(g, *sword, COMMAND::ENH_WPN_DEF);
        EXPECT_EQ(q.refusal, c.refusal);
        EXPECT_EQ(q.gold, c.price);
        EXPECT_EQ(commands::QuoteEnhanceSword(g, *sword, COMMAND::ENH_WPN_OFN).refusal,
                  Refusal::AT_MAX);
        // Only the rows for grades D and C pass this point. Their gold equals the price, so they
        // end with no gold and no stones.
        if (!q.ok()) continue;
        commands::EnhanceSword(g, *sword, COMMAND::ENH_WPN_DEF);
        EXPECT_EQ(g.commandInProgress, COMMAND::ENH_WPN_DEF);
        EXPECT_EQ(g.enhancingItemData, sword);
        EXPECT_EQ(g.gold, c.gold - c.price);
        EXPECT_EQ(g.enhancementStoneAmount, c.stones - 1);
    }
}

// The two gods hold different columns and meet in year 10, which gives the kind of battle asked
// for with `true` and not the one asked for with `false`.
TEST(GodCommands, BattleNeedsGoldEqualToTheHeartAndThatKindOfBattle) {
    CommandWorld cw;
    GodData& han = *cw.w.AddGod(GOD::HAN);
    GodData& qin = *cw.w.AddGod(GOD::QIN);
    cw.w.AddRect(GOD::HAN, REGION_ID::GREECE, 0, 10);
    cw.w.AddRect(GOD::QIN, REGION_ID::MACEDONIA, 10, 20);
    // The gods and rectangles were added after the scene began, so they get a frame of no length
    // to start in.
    cw.w.h.Frame(0.0f);
    han.heart = 80;
    han.gold = 80;
    const commands::Quote q = commands::QuoteBattle(han, qin, true);
    EXPECT_TRUE(q.ok());
    EXPECT_EQ(q.gold, 80);
    EXPECT_EQ(commands::QuoteBattle(han, qin, false).refusal, Refusal::NO_SUCH_BATTLE);
    han.gold = 79;
    EXPECT_EQ(commands::QuoteBattle(han, qin, true).refusal, Refusal::NOT_ENOUGH_GOLD);
    han.gold = 80;
    // With no heart the price would be 0, yet the battle is still refused for want of gold,
    // although 80 is held.
    han.heart = 0;
    EXPECT_EQ(commands::QuoteBattle(han, qin, true).refusal, Refusal::NOT_ENOUGH_GOLD);
    // The heart is restored before the field is laid. Laying it must both return rectangles and
    // leave the invading god with battling ones.
    han.heart = 80;
    EXPECT_FALSE(commands::LayBattleField(han, qin, true).empty());
    EXPECT_FALSE(han.GetBattlingORCs().empty());
}

}  // namespace
}  // namespace talvenor::game
