/*
 * Checks the figures a god derives from its rectangles and from its fellow gods: region amount,
 * titles with their bonuses, ranks, origin, centre and the conditions for giving commands. Most
 * tests place rectangles, ask for a computation and read the fields it wrote. Region amount,
 * titles and origin are stored on the god and change when their update runs, while the territory's
 * first and last years are worked out when asked. Clamps and authored content are tested on a bare
 * GodData without a world.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/world/ContentLoader.h"
#include "tests/gods/GodWorld.h"

namespace talvenor::game {
namespace {

using testing::GodWorld;
using R = REGION_ID;

// ---- region amount ----

TEST(GodRegionAmount, SumsBreadthTimesYearsInHundreds) {
    // The amount is breadth × (to - from) / 100, rounded down, but a sum above zero never gives
    // less than 1. So 33 × 3 = 99 and 20 × 2 = 40 both give 1, and 50 × 3 = 150 gives 1 by
    // rounding. A rectangle whose two years are equal adds nothing.
    struct Case {
        int32_t breadth, from, to, amount;
    };
    const Case cases[] = {
        {25, -300, -100, 50},  // 25 × 200 / 100
        {20, 0, 2, 1},         // a sum of 40 keeps the god alive
        {25, 0, 0, 0},         // a single year row counts as nothing
        {33, 0, 3, 1},         // 99
        {50, 0, 3, 1},         // 150 → 1
    };
    for (const Case& c : cases) {
        GodWorld w(c.breadth);
        GodData* gd = w.AddGod(GOD::HAN);
        w.AddRect(GOD::HAN, R::NORTH_CHINA_CTR, c.from, c.to);
        gd->UpdateRegionAmount();
        EXPECT_EQ(gd->regionAmount, c.amount) << c.breadth << " × " << c.from << ".." << c.to;
    }
}

TEST(GodRegionAmount, OnlyNormalRectanglesCountAndTheEconomyFollowsTheCeiling) {
    GodWorld w(100);
    GodData* gd = w.AddGod(GOD::HAN, 500);
    w.AddRect(GOD::HAN, R::NORTH_CHINA_CTR, -300, -100);  // 200
    // Either flag takes a rectangle out of the count. With breadth 100 each of these two would add
    // 50 and lift the amount from 200 to 300.
    w.AddRect(GOD::HAN, R::NORTH_CHINA_EAST, 0, 50)->destroying = true;
    w.AddRect(GOD::HAN, R::NORTH_CHINA_WEST, 0, 50)->expandingObject = true;
    w.AddRect(GOD::QIN, R::NORTH_CHINA_WEST, 0, 100);
    gd->UpdateRegionAmount();
    EXPECT_EQ(gd->regionAmount, 200);
    // The same update that computes the amount also brings the economy to its new ceiling.
    EXPECT_EQ(gd->economy, 200);
    // Below 100 region units the ceiling stays at 100.
    gd->economy = 150;
    w.AddRect(GOD::HAN, R::NORTH_CHINA_CTR, -300, -100)->destroying = true;
    EXPECT_EQ(gd->GetMaxRegionParameterAmount(), 200);
}

// ---- clamps ----

TEST(GodClamps, GoldEconomyHeartAndStones) {
    GodData gd;
    gd.economy = 1200;
    gd.gold = 1500;
    // Adding 0 still applies the clamp. The ceiling is the larger of 999 and the economy, so 1500
    // drops to 1200 here, and with an economy of 10 it is 999 further down.
    gd.AddGold(0);
    EXPECT_EQ(gd.gold, 1200);
    // Only AddGold stops at 0; SetGold has just the upper limit, as the -7 below shows.
    gd.AddGold(-5000);
    EXPECT_EQ(gd.gold, 0);
    gd.SetGold(-7);  // no lower clamp
    EXPECT_EQ(gd.gold, -7);
    gd.economy = 10;
    gd.SetGold(5000);
    EXPECT_EQ(gd.gold, 999);

    gd.maxHeart = 300;
    gd.SetHeart(400);
    EXPECT_EQ(gd.heart, 300);
    gd.AddHeart(-1000);
    EXPECT_EQ(gd.heart, 0);

    gd.maxEnhancementStoneAmount = 99;
    gd.SetEnhancementStoneAmount(150);
    EXPECT_EQ(gd.enhancementStoneAmount, 99);
    gd.maxSpeed = 125;
    gd.speed = 120;
    // 120 + 10 is held at the maximum of 125.
    gd.AddSpeed(10);
    EXPECT_EQ(gd.speed, 125);
    gd.bonusSpeed = 3;
    // The bonus lies on top of the clamp: `false` includes it in both the value and the maximum,
    // 125 + 3 = 128, and `true` leaves it out.
    EXPECT_EQ(gd.GetSpeed(false), 128);
    EXPECT_EQ(gd.GetMaxSpeed(false), 128);
    EXPECT_EQ(gd.GetSpeed(true), 125);
}

TEST(GodClamps, ExperienceScalesWithTheLevelAndStopsAt9999) {
    GodWorld w;
    GodData* gd = w.AddGod(GOD::HAN);
    struct Case {
        GAME_LEVEL level;
        int32_t gained;
    };
    for (const Case c :
         {Case{GAME_LEVEL::EASY, 5}, Case{GAME_LEVEL::NORMAL, 7}, Case{GAME_LEVEL::HARD, 8}}) {
        w.gdc->gameLevel = c.level;
        // Cleared in each pass so the check sees only what one gain of 7 brings at that level.
        gd->experience = 0;
        gd->AddExp(7);
        EXPECT_EQ(gd->experience, c.gained);
    }
    // The level is still HARD from the last pass, and the gain passes the limit of 9999 from here.
    gd->experience = 9995;
    gd->AddExp(100);
    EXPECT_EQ(gd->experience, 9999);
}

// ---- titles ----

class GodTitleTest : public ::testing::Test {
  protected:
    GodWorld w;
    // Initialised from `w`, so it has to stay declared after it; members are constructed in
    // declaration order.
    GodData* gd = w.AddGod(GOD::ROMAN_EMP);

    // Holds all six columns that the European title needs. Only the years of Italy North vary, so
    // a caller decides with them whether the set overlaps.
    void HoldEurope(int32_t italyNorthFrom, int32_t italyNorthTo) {
        w.AddRect(GOD::ROMAN_EMP, R::IBERIA_WEST, -200, 0);
        for (R rid : {R::IBERIA_EAST, R::FRANCE_SOUTH, R::FRANCE_EAST, R::ITALY_SOUTH})
            w.AddRect(GOD::ROMAN_EMP, rid, -50, 50);
        w.AddRect(GOD::ROMAN_EMP, R::ITALY_NORTH, italyNorthFrom, italyNorthTo);
    }
};

// Iberia West covers -200..0 and the five others -50..50, so each shares the years -50..0 with it.
// A single title gives a bonus of 3.
TEST_F(GodTitleTest, EuropeNeedsEachColumnToOverlapIberiaWest) {
    HoldEurope(-50, 50);
    gd->CalculateTitleAndBonusParameters();
    EXPECT_EQ(gd->titles, std::vector<GOD_TITLE>{GOD_TITLE::EMPEROR_OF_EUROPE});
    EXPECT_EQ(gd->bonusIntellect, 3);
    EXPECT_EQ(gd->bonusTerritorialBattleOffense, 3);
}

// Italy North at 100..200 begins after Iberia West has ended in year 0. Holding all six columns is
// then not enough, and no bonus is given.
TEST_F(GodTitleTest, AColumnOutsideTheFirstColumnsYearsLosesTheTitle) {
    HoldEurope(100, 200);
    gd->CalculateTitleAndBonusParameters();
    EXPECT_TRUE(gd->titles.empty());
    EXPECT_EQ(gd->bonusSpeed, 0);
}

TEST_F(GodTitleTest, OnlyTheFirstColumnOfASetIsTestedAgainstTheOthers) {
    // Iberia West spans everything; the others never overlap one another.
    w.AddRect(GOD::ROMAN_EMP, R::IBERIA_WEST, -500, 500);
    // The five columns get ten years each at -500, -400 and so on to -100. They leave gaps between
    // one another, yet each lies inside Iberia West's -500..500.
    int32_t from = -500;
    for (R rid :
         {R::IBERIA_EAST, R::FRANCE_SOUTH, R::FRANCE_EAST, R::ITALY_SOUTH, R::ITALY_NORTH}) {
        w.AddRect(GOD::ROMAN_EMP, rid, from, from + 10);
        from += 100;
    }
    gd->CalculateTitleAndBonusParameters();
    EXPECT_EQ(gd->titles, std::vector<GOD_TITLE>{GOD_TITLE::EMPEROR_OF_EUROPE});

    // The others overlapping each other is no help when the first column misses one of them.
    GodWorld w2;
    GodData* other = w2.AddGod(GOD::ROMAN_EMP);
    // Iberia West ends in -400. The four columns that start in -450 meet it, but Italy North
    // starts in -300 and misses it, which costs the title although those five all overlap one
    // another.
    w2.AddRect(GOD::ROMAN_EMP, R::IBERIA_WEST, -500, -400);
    for (R rid : {R::IBERIA_EAST, R::FRANCE_SOUTH, R::FRANCE_EAST, R::ITALY_SOUTH})
        w2.AddRect(GOD::ROMAN_EMP, rid, -450, 500);
    w2.AddRect(GOD::ROMAN_EMP, R::ITALY_NORTH, -300, 500);
    other->CalculateTitleAndBonusParameters();
    EXPECT_TRUE(other->titles.empty());
}

// Japan's columns share year 10 and count as overlapping; Korea's end in 10 and begin in 11, so
// that title is missing. Three titles give a bonus of 5, not three times the 3 of a single one.
TEST_F(GodTitleTest, TitlesAddUpInTitleOrder) {
    HoldEurope(-50, 50);
    w.AddRect(GOD::ROMAN_EMP, R::EGYPT, 400, 500);  // any rectangle in Egypt
    w.AddRect(GOD::ROMAN_EMP, R::JAPAN_EAST, 0, 10);
    w.AddRect(GOD::ROMAN_EMP, R::JAPAN_WEST, 10, 20);  // sharing one year is enough
    w.AddRect(GOD::ROMAN_EMP, R::KOREA_NORTH, 0, 10);
    w.AddRect(GOD::ROMAN_EMP, R::KOREA_SOUTH, 11, 20);  // touching is not overlapping
    gd->CalculateTitleAndBonusParameters();
    EXPECT_EQ(gd->titles, (std::vector<GOD_TITLE>{GOD_TITLE::EMPEROR_OF_EUROPE, GOD_TITLE::PHARAOH,
                                                  GOD_TITLE::KING_OF_JAPAN}));
    EXPECT_EQ(gd->bonusChronicalBattleOffense, 5);
    EXPECT_EQ(gd->GetTitlesString(), "Emperor of Europe, Pharaoh, King of Japan");
    // The language switch changes the separator as well as the names of the titles.
    w.gdc->inJapanese = true;
    EXPECT_EQ(gd->GetTitlesString(), "ヨーロッパ皇帝、ファラオ、大王（おおきみ）");
}

TEST(GodTitles, AllSevenGiveFifteen) {
    GodWorld w;
    GodData* gd = w.AddGod(GOD::ROMAN_EMP);
    // Region ids run from 1 to kRegionColumnCount inclusive. Giving all columns the same years
    // satisfies each title's overlap at once.
    for (int32_t rid = 1; rid <= kRegionColumnCount; ++rid)
        w.AddRect(GOD::ROMAN_EMP, static_cast<R>(rid), 0, 100);
    gd->CalculateTitleAndBonusParameters();
    EXPECT_EQ(gd->titles.size(), 7u);
    EXPECT_EQ(gd->bonusTerritorialBattleOffense, 15);
    EXPECT_EQ(gd->bonusChronicalBattleOffense, 15);
    EXPECT_EQ(gd->bonusIntellect, 15);
    EXPECT_EQ(gd->bonusSpeed, 15);
    EXPECT_EQ(gd->GetTitlesString(),
              "Emperor of Europe, Pharaoh, Shah, Maharaja, Emperor of China, King of Korea, "
              "King of Japan");
    // Losing the territory clears the titles at the next computation.
    for (auto* orc : w.gdc->GetNormalORCList(GOD::ROMAN_EMP)) orc->destroying = true;
    // Nothing recomputes the titles between the loss of the rectangles and this call, so
    // GetTitlesString does it itself. That also resets the bonuses, which is why the speed bonus
    // is read after it.
    EXPECT_EQ(gd->GetTitlesString(), "None");
    EXPECT_EQ(gd->bonusSpeed, 0);
}

// ---- ranks ----

TEST(GodRanks, EqualKeysShareTheLastPlaceExceptSwordsWhichShareTheFirst) {
    GodWorld w;
    GodData* a = w.AddGod(GOD::ROMAN_EMP);
    GodData* b = w.AddGod(GOD::HAN);
    GodData* c = w.AddGod(GOD::QIN);
    // Has no territory, so it is left out of the ranking and gets rank 0, although its 9 swords
    // would otherwise put it first.
    GodData* landless = w.AddGod(GOD::ATHENS);
    a->regionAmount = 40;
    b->regionAmount = 40;
    c->regionAmount = 50;
    a->swordAmount = 4;
    b->swordAmount = 4;
    c->swordAmount = 5;
    landless->swordAmount = 9;  // not listed: it holds no territory
    EXPECT_EQ(c->GetRegionRank(), 1);
    // A region rank counts the gods with an equal or larger amount: for 50, 40, 40 the two equal
    // gods are both 3. A sword rank is one more than the number of gods with more swords, so 5, 4,
    // 4 puts them both at 2.
    EXPECT_EQ(a->GetRegionRank(), 3);
    EXPECT_EQ(b->GetRegionRank(), 3);
    EXPECT_EQ(c->GetSwordAmountRank(), 1);
    EXPECT_EQ(a->GetSwordAmountRank(), 2);
    EXPECT_EQ(b->GetSwordAmountRank(), 2);
    EXPECT_EQ(landless->GetRegionRank(), 0);
    EXPECT_EQ(landless->GetSwordAmountRank(), 0);

    a->economy = 100;
    b->economy = 300;
    c->economy = 100;
    EXPECT_EQ(b->GetEconomyRank(), 1);
    EXPECT_EQ(a->GetEconomyRank(), 3);
    a->intellect = 10;  // total parameters 10 + 90 = 100 vs 160 for the others
    EXPECT_EQ(a->GetTotalParameterRank(), 3);
    // The two gods tied at 160 share the lower of their places, so both are second and nobody is
    // first.
    EXPECT_EQ(b->GetTotalParameterRank(), 2);

    // Equal keys keep their arrival order: the scene's order.
    const auto list = a->SortAndCreateGDList(GODLIST_SORT_KEY::REGION_AMOUNT);
    // Largest first, with `a` before `b` because it was added earlier.
    EXPECT_EQ(list, (std::vector<GodData*>{c, a, b}));
    // A key without a rule leaves the arrival order.
    EXPECT_EQ(a->SortAndCreateGDList(GODLIST_SORT_KEY::GOLD), (std::vector<GodData*>{a, b, c}));
}

// ---- origin and centre ----

TEST(GodOrigin, TheLastRectangleOfTheOriginColumnDecides) {
    GodWorld w;
    GodData* gd = w.AddGod(GOD::HAN);
    gd->originRegionID = R::NORTH_CHINA_CTR;
    // The first origin rectangle holds the earliest year, but the last one does not.
    w.AddRect(GOD::HAN, R::NORTH_CHINA_CTR, -300, -100);
    w.AddRect(GOD::HAN, R::SOUTH_CHINA_CTR, -300, 0);
    w.AddRect(GOD::HAN, R::NORTH_CHINA_CTR, 100, 200);
    w.StartScene();
    // The last rectangle in the origin column begins in 100 and does not hold the earliest year,
    // -300, so all rectangles are walked again. Two of them begin in -300, and the first of these
    // lies in the same column as before.
    gd->UpdateOriginRegion();
    // The re-walk takes the first of the equally early rectangles.
    EXPECT_EQ(gd->originRegionID, R::NORTH_CHINA_CTR);
    EXPECT_EQ(gd->fromYear, -300);

    // A new walk would pick North China Centre, so keeping this column shows that a fitting origin
    // is not walked again.
    gd->originRegionID = R::SOUTH_CHINA_CTR;
    gd->UpdateOriginRegion();  // its only rectangle holds -300: kept
    EXPECT_EQ(gd->originRegionID, R::SOUTH_CHINA_CTR);

    gd->originRegionID = R::KOREA_NORTH;  // holds nothing there
    gd->UpdateOriginRegion();
    EXPECT_EQ(gd->originRegionID, R::NORTH_CHINA_CTR);
}

// The god's command stays DEAD throughout. Only the game mode changes between the two updates, and
// in SELECT a dead god's origin is worked out like that of a living one.
TEST(GodOrigin, ADeadGodKeepsItsOriginOutsideTheSelection) {
    GodWorld w;
    GodData* gd = w.AddGod(GOD::HAN);
    gd->originRegionID = R::KOREA_NORTH;
    gd->commandInProgress = COMMAND::DEAD;
    w.AddRect(GOD::HAN, R::NORTH_CHINA_CTR, -300, -100);
    gd->UpdateOriginRegion();
    EXPECT_EQ(gd->originRegionID, R::KOREA_NORTH);
    w.gdc->currentGameMode = GAME_MODE::SELECT;
    gd->UpdateOriginRegion();
    EXPECT_EQ(gd->originRegionID, R::NORTH_CHINA_CTR);
}

// The centre is taken from where the rectangles' columns and years put them on the table, not
// from their nodes, which only show them.
TEST(GodCentre, MidpointOfTheRectanglePositions) {
    GodWorld w;
    GodData* gd = w.AddGod(GOD::HAN);
    // A god without rectangles has its centre at zero.
    EXPECT_EQ(gd->GetCenterPos(), (engine::Vec2{0, 0}));
    auto* a = w.AddRect(GOD::HAN, R::NORTH_CHINA_CTR, -300, -100);
    auto* b = w.AddRect(GOD::HAN, R::SOUTH_CHINA_CTR, 0, 100);
    w.StartScene();
    const engine::Vec2 pa = a->node()->localPosition.xy(), pb = b->node()->localPosition.xy();
    // Two equal positions would make the midpoint check below pass without proving anything, so
    // the test stops here in that case.
    ASSERT_NE(pa, pb);
    const engine::Vec2 mid{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2};
    EXPECT_EQ(gd->GetCenterPos(), mid);
    // Moves the node only. The column and years are unchanged, and so the centre must be too.
    a->node()->localPosition = {1, -2, 0};
    EXPECT_EQ(gd->GetCenterPos(), mid);
    gd->ForceMoveToCenter();
    ASSERT_EQ(w.events->moves.size(), 1u);
    EXPECT_EQ(w.events->moves[0], mid);
}

TEST(GodYears, FromAndToYearsOfTheTerritory) {
    GodWorld w;
    GodData* gd = w.AddGod(GOD::HAN);
    // Without territory the first year is 5000 and the last -5000. These starting values lie so
    // far out that the years of a rectangle replace them.
    EXPECT_EQ(gd->GetFromYear(), 5000);
    EXPECT_EQ(gd->GetToYear(), -5000);
    w.AddRect(GOD::HAN, R::NORTH_CHINA_CTR, -200, 100);
    w.AddRect(GOD::HAN, R::NORTH_CHINA_EAST, -250, 50);
    // The two ends may come from different rectangles: -250 is from the second and 100 from the
    // first.
    EXPECT_EQ(gd->GetFromYear(), -250);
    EXPECT_EQ(gd->GetToYear(), 100);
}

TEST(GodNewGodSlots, OnlyTheSlotsOfTheControllerAreNewGods) {
    GodWorld w;
    GodData* han = w.AddGod(GOD::HAN);
    GodData* slot = w.AddGod(GOD::NEWGOD_2);
    w.gdc->newGDList = {slot};
    EXPECT_TRUE(slot->IsNewGod());
    EXPECT_FALSE(han->IsNewGod());
}

// The god is bare, with no controller assigned, and its name then comes out in English.
TEST(GodContentTest, ApplyContentTakesTheAuthoredValues) {
    GodContent c;
    c.god = GOD::ATHENS;
    c.nameEnglish = "Athens";
    c.nameJapanese = "アテナイ";
    c.color = {0.2f, 0.4f, 0.6f, 1};
    c.imageGod = GOD::ATHENS;
    c.originRegionID = R::GREECE;
    c.mainBGM = BGM::EAST_EUROPE;
    c.maxIntellect = 110;
    c.maxHeart = 500;
    GodData gd;
    gd.ApplyContent(c);
    EXPECT_EQ(gd.god, GOD::ATHENS);
    EXPECT_EQ(gd.nameJapanese, "アテナイ");
    EXPECT_EQ(gd.originRegionID, R::GREECE);
    EXPECT_EQ(gd.maxIntellect, 110);
    EXPECT_EQ(gd.maxHeart, 500);
    EXPECT_EQ(gd.color, c.color);
    EXPECT_EQ(gd.GetNameText(), "Athens");
}

// ---- blink ----

TEST(GodBlink, ThePlayersColourSwingsToWhiteAndBack) {
    GodWorld w;
    GodData* p = w.AddPlayer(GOD::HAN);
    p->color = {0.5f, 0, 1, 1};
    p->commandInProgress = COMMAND::NONE;  // blinking runs even while time is halted
    // A frame of no length comes first, so the swing is measured from its start.
    w.h.Frame(0.0f);
    // The swing covers 2 units a second, so 0.25 s gives 0.5. Each channel then moves half of its
    // way to 1: red 0.5 to 0.75, green 0 to 0.5, while blue is already there. Alpha is 0.7, not
    // the colour's own 1.
    w.h.Frame(0.25f);
    EXPECT_FLOAT_EQ(p->dColor, 0.5f);
    EXPECT_FLOAT_EQ(p->blinkColor.r, 0.75f);
    EXPECT_FLOAT_EQ(p->blinkColor.g, 0.5f);
    EXPECT_FLOAT_EQ(p->blinkColor.b, 1.0f);
    EXPECT_FLOAT_EQ(p->blinkColor.a, 0.7f);
    // 0.5 + 0.6 would be 1.1; the value is held at 1 and the direction changes to -1, so the next
    // 0.25 s leads back to 0.5.
    w.h.Frame(0.3f);  // past white: turns back
    EXPECT_FLOAT_EQ(p->dColor, 1.0f);
    EXPECT_EQ(p->blinkFactor, -1);
    w.h.Frame(0.25f);
    EXPECT_FLOAT_EQ(p->dColor, 0.5f);
}

}  // namespace
}  // namespace talvenor::game

namespace talvenor::game {
namespace {

// Developing needs 50 gold and an economy below the territory's 200; raising the heart needs 50
// gold and a heart below 999. A battle needs only gold equal to the heart, so 49 gold suffices for
// a heart of 10. A heart of 0 allows no battle, although its price is 0.
TEST(GodGuards, CommandsNeedGoldAndRoom) {
    testing::GodWorld w;
    GodData* gd = w.AddGod(GOD::HAN, 100, 100);
    w.AddRect(GOD::HAN, REGION_ID::NORTH_CHINA_CTR, -300, -100);  // 200 region units
    struct Case {
        int32_t gold, economy, heart;
        bool develop, heartUp, battle;
    };
    const Case cases[] = {
        {50, 199, 998, true, true, false},   {49, 100, 10, false, false, true},
        {50, 200, 999, false, false, false}, {0, 100, 0, false, false, false},
        {100, 100, 100, true, true, true},
    };
    for (const Case& c : cases) {
        gd->gold = c.gold;
        gd->economy = c.economy;
        gd->heart = c.heart;
        EXPECT_EQ(gd->CanDevelop(), c.develop) << c.gold << "/" << c.economy << "/" << c.heart;
        EXPECT_EQ(gd->CanIncreaseHeart(), c.heartUp) << c.gold << "/" << c.heart;
        EXPECT_EQ(gd->CanBattle(), c.battle) << c.gold << "/" << c.heart;
        EXPECT_EQ(gd->GetGoldNeededToBattle(), c.heart);
    }
    // Exactly the least amount, enough while the table has room; the full-table flag alone then
    // refuses the same god.
    gd->gold = 50;
    EXPECT_TRUE(gd->CanColonize());
    w.ctc->allRegionsOccupied = true;
    EXPECT_FALSE(gd->CanColonize());
    gd->goldToConsumeInThisCommand = 150;
    EXPECT_FLOAT_EQ(gd->GetColonizeRatio(), 1.2f);
}

}  // namespace
}  // namespace talvenor::game
