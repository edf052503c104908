/*
 * Follows a battle for land from the question of who may fight whom to the change of hands. Tests
 * lay out rectangles, a column and a range of years, for an invader and an enemy; the invader then
 * searches for battle fields or is handed them. Fields lie over the enemy's land without changing
 * it. Resizing cuts them to the share won, taken from the gods' battlingRegionAmount and the
 * total, and the transfer moves what remains to the invader. These steps share the invader's list
 * of battling rectangles, so creation, resizing and transfer must run in that order.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "game/battle/BattleController.h"
#include "game/gods/GodData.h"
#include "tests/gods/ColonizeWorld.h"

namespace talvenor::game::colonize_test {
namespace {

using R = REGION_ID;
constexpr GOD H = GOD::HAN;  // the invader throughout
constexpr GOD Q = GOD::QIN;  // the invaded god

// Both years belong to the rectangle. So 0 to 10 and 11 to 20 touch, while 0 to 10 and 12 to 20
// leave year 11 free between them.
struct Holding {
    GOD god;
    R rid;
    int32_t from;
    int32_t to;
};

// Sets up the invader and the invaded god, plus Athens, which holds nothing unless a case gives it
// a rectangle. The god pointers come from the world and are not deleted here.
struct Battle {
    // The span is last year minus first year, so 0 to 50 counts 50 and a single year counts 0.
    ColonizeWorld w{100};  // breadth 100: a rectangle's region amount is its year span
    GodData* han = nullptr;
    GodData* qin = nullptr;

    explicit Battle(const std::vector<Holding>& holdings) {
        han = w.AddGod(H);
        qin = w.AddGod(Q);
        w.AddGod(GOD::ATHENS);
        for (const Holding& hd : holdings) w.AddRect(hd.god, hd.rid, hd.from, hd.to);
        w.Start();
    }
    // Places a field by hand, bypassing the search for touching land, so a test can choose a range
    // the search would not return, even in a column that neither god holds. Initialize comes last
    // so that it works on the final god, column and years.
    OccupiedRegionController* Field(R rid, int32_t from, int32_t to) {
        OccupiedRegionController* f = han->CreateNewBattleFieldOR();
        f->occupingGod = H;
        f->occupiedRegionID = rid;
        f->fromYear = from;
        f->toYear = to;
        f->Initialize();
        return f;
    }
    // Reads the invader's current fields on every call, so it also shows shrinking and removal.
    // Sorting keeps the expected lists independent of the order in which the fields were created.
    std::vector<Span> Fields() const {
        auto spans = ColonizeWorld::Spans(han->GetBattlingORCs());
        std::sort(spans.begin(), spans.end());
        return spans;
    }
};

// ---- who may fight whom ----

TEST(BattleTargets, AdjacencyDecidesTheKindsOfBattle) {
    // A territorial battle needs neighbouring columns with at least one year in common: 0 to 10
    // beside 10 to 20 share year 10, while 11 to 20 shares none. A chronical battle needs the same
    // column and consecutive years, as 10 and 11. In the last case South Italy, next to Greece,
    // adds the territorial kind through years 5 and 6.
    struct Case {
        const char* name;
        std::vector<Holding> holdings;
        bool any, territorial, chronical;
    };
    const Case cases[] = {
        {"side by side", {{H, R::GREECE, 0, 10}, {Q, R::MACEDONIA, 10, 20}}, true, true, false},
        {"neighbour columns without common years",
         {{H, R::GREECE, 0, 10}, {Q, R::MACEDONIA, 11, 20}},
         false,
         false,
         false},
        {"directly below", {{H, R::GREECE, 0, 10}, {Q, R::GREECE, 11, 20}}, true, false, true},
        {"one year apart", {{H, R::GREECE, 0, 10}, {Q, R::GREECE, 12, 20}}, false, false, false},
        {"columns two apart", {{H, R::GREECE, 0, 10}, {Q, R::EGYPT, 0, 10}}, false, false, false},
        {"both kinds",
         {{H, R::GREECE, 0, 10}, {Q, R::GREECE, 11, 20}, {Q, R::ITALY_SOUTH, 5, 6}},
         true,
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battle b(c.holdings);
        EXPECT_EQ(b.han->CanBattleWith(Q), c.any);
        EXPECT_EQ(b.han->CanTerritorialBattleWith(Q), c.territorial);
        EXPECT_EQ(b.han->CanChronicalBattleWith(Q), c.chronical);
        // No god can fight itself or NONE, and Athens has no land in these cases, so nothing of it
        // can touch the invader.
        EXPECT_FALSE(b.han->CanBattleWith(H));
        EXPECT_FALSE(b.han->CanBattleWith(GOD::NONE));
        EXPECT_FALSE(b.han->CanBattleWith(GOD::ATHENS));
    }
}

// Touching land is not enough to be battling. The answer comes from a controller registered in the
// game data: its battling flag must be set, and the god must be one of its two sides, which is why
// Athens stays out.
TEST(BattleTargets, IsBattlingOnlyForTheTwoGodsOfAFightingController) {
    Battle b({{H, R::GREECE, 0, 10}, {Q, R::MACEDONIA, 10, 20}});
    auto* bc = b.w.h.scene().AddBehaviour<BattleController>(b.w.h.scene().CreateNode("npbc"));
    b.w.gdc->nonPlayerBC = bc;
    GodData* athens = b.w.gdc->GetGodData(GOD::ATHENS);
    bc->invadingGD = b.han;
    bc->invadedGD = b.qin;
    EXPECT_FALSE(b.han->IsBattling());  // not fighting yet
    bc->battling = true;
    EXPECT_TRUE(b.han->IsBattling());
    EXPECT_TRUE(b.qin->IsBattling());
    EXPECT_FALSE(athens->IsBattling());
}

// ---- the fields ----

TEST(TerritorialField, TheEnemysRunOfColumnsMustEndOnTheInvader) {
    // The search follows unbroken enemy land from column to column within a year and keeps that
    // year only if the invader stands at one end of the run. From west to east the columns used
    // here are North Africa Coast, West Iberia, East Iberia, South France, East France, North
    // Italy and South Italy.
    struct Case {
        const char* name;
        std::vector<Holding> holdings;
        std::vector<Span> fields;
    };
    // In the stranger's case Athens stands at the west end and North Italy is empty at the east
    // end; the invader in South Italy is one column too far, so no field results. In the
    // two-column case South France holds -20 to 80 but gives only 0 to 50, because outside those
    // years East Iberia is blank and the run no longer reaches the invader.
    const Case cases[] = {
        {"invader at the west end",
         {{Q, R::IBERIA_EAST, 100, 100},
          {Q, R::FRANCE_SOUTH, 100, 100},
          {Q, R::FRANCE_EAST, 100, 100},
          {H, R::IBERIA_WEST, 100, 100}},
         {{R::IBERIA_EAST, 100, 100}, {R::FRANCE_SOUTH, 100, 100}, {R::FRANCE_EAST, 100, 100}}},
        {"invader at the east end",
         {{Q, R::IBERIA_EAST, 100, 100},
          {Q, R::FRANCE_SOUTH, 100, 100},
          {Q, R::FRANCE_EAST, 100, 100},
          {H, R::ITALY_NORTH, 100, 100}},
         {{R::IBERIA_EAST, 100, 100}, {R::FRANCE_SOUTH, 100, 100}, {R::FRANCE_EAST, 100, 100}}},
        {"a blank end and a stranger's end",
         {{Q, R::IBERIA_EAST, 100, 100},
          {Q, R::FRANCE_SOUTH, 100, 100},
          {Q, R::FRANCE_EAST, 100, 100},
          {GOD::ATHENS, R::IBERIA_WEST, 100, 100},
          {H, R::ITALY_SOUTH, 100, 100}},
         {}},
        {"a run of years over two columns",
         {{Q, R::IBERIA_EAST, 0, 50}, {Q, R::FRANCE_SOUTH, -20, 80}, {H, R::IBERIA_WEST, 0, 50}},
         {{R::IBERIA_EAST, 0, 50}, {R::FRANCE_SOUTH, 0, 50}}},
        {"only the common years",
         {{Q, R::IBERIA_EAST, 0, 50}, {H, R::IBERIA_WEST, 20, 30}, {H, R::IBERIA_WEST, 40, 40}},
         {{R::IBERIA_EAST, 20, 30}, {R::IBERIA_EAST, 40, 40}}},
        {"the westmost column has no west end",
         {{Q, R::NORTH_AFRICA_COAST, 0, 10}, {H, R::IBERIA_WEST, 5, 6}},
         {{R::NORTH_AFRICA_COAST, 5, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battle b(c.holdings);
        // The returned list and the list kept by the invader must agree, so both are compared with
        // the same expectation.
        const auto fields = b.han->CreateTerritorialBattleFieldORCs(Q);
        auto spans = ColonizeWorld::Spans(fields);
        std::sort(spans.begin(), spans.end());
        EXPECT_EQ(spans, c.fields);
        EXPECT_EQ(b.Fields(), c.fields);
        for (const OccupiedRegionController* f : fields) {
            EXPECT_TRUE(f->IsBattleFieldObject());
            EXPECT_FALSE(f->IsNormalGodORC());
            // The field already names the invader as occupier as well as attacker, although the
            // land below it still belongs to the enemy. The battle field flag is what keeps it
            // from counting as normal territory.
            EXPECT_EQ(f->attackingGod, H);
            EXPECT_EQ(f->occupingGod, H);
            EXPECT_EQ(f->node()->parent(), b.w.ctc->parentBattleField);
            EXPECT_EQ(f->node()->localPosition.z, 0.0f);
            EXPECT_EQ(f->node()->order, OccupiedRegionController::kBattleFieldOrder);
        }
        // The invaded god's territory is untouched until the transfer.
        EXPECT_EQ(b.w.Territory(Q).size(), static_cast<size_t>(std::count_if(
                                               c.holdings.begin(), c.holdings.end(),
                                               [](const Holding& hd) { return hd.god == Q; })));
    }
}

// Unlike a territorial field, this one is not cut to common years: an enemy rectangle in the
// invader's column that starts or ends right next to the invader's years is taken whole.
TEST(ChronologicalField, WholeEnemyRectanglesDirectlyAboveOrBelow) {
    struct Case {
        std::vector<Holding> holdings;
        std::vector<Span> fields;
    };
    // With the invader on 0 to 99, enemy land ending at -1 or starting at 100 qualifies. Ending at
    // -2 or starting at 102 leaves free years between, and a neighbouring column does not count
    // for this kind of battle.
    const Case cases[] = {
        {{{H, R::ITALY_SOUTH, 0, 99}, {Q, R::ITALY_SOUTH, 100, 300}, {Q, R::ITALY_SOUTH, -200, -1}},
         {{R::ITALY_SOUTH, -200, -1}, {R::ITALY_SOUTH, 100, 300}}},
        {{{H, R::ITALY_SOUTH, 0, 99}, {Q, R::ITALY_SOUTH, 102, 300}, {Q, R::ITALY_SOUTH, -200, -2}},
         {}},
        {{{H, R::ITALY_SOUTH, 0, 99}, {Q, R::ITALY_NORTH, 0, 99}}, {}},
        // Touching two of the invader's rectangles still gives one field.
        {{{H, R::ITALY_SOUTH, 0, 99}, {Q, R::ITALY_SOUTH, 100, 300}, {H, R::ITALY_SOUTH, 301, 400}},
         {{R::ITALY_SOUTH, 100, 300}}},
    };
    for (const Case& c : cases) {
        Battle b(c.holdings);
        b.han->CreateChronicalBattleFieldORCs(Q);
        EXPECT_EQ(b.Fields(), c.fields);
        for (const OccupiedRegionController* f : b.han->GetBattlingORCs())
            EXPECT_EQ(f->attackingGod, H);
    }
}

// Fractions are added up first and dropped only from the sum. At breadth 50 a span of one year is
// worth 0.5, so the total goes from 50 to 50.5, reported as 50, and then to 51. Truncating field
// by field would leave it at 50.
TEST(BattleFieldSize, SumsTheRegionAmountsAndIsAtLeastOne) {
    Battle b({{H, R::ITALY_SOUTH, 0, 99}, {Q, R::ITALY_SOUTH, 100, 300}});
    EXPECT_EQ(b.han->GetInvadingRegionAmount(), 1);  // no field yet
    b.Field(R::GREECE, 0, 50);
    b.Field(R::EGYPT, 0, 0);
    EXPECT_EQ(b.han->GetInvadingRegionAmount(), 50);
    b.w.Column(R::EGYPT)->breadth = 50;
    b.Field(R::EGYPT, 10, 11);  // 0.5 of a region
    EXPECT_EQ(b.han->GetInvadingRegionAmount(), 50);
    b.Field(R::EGYPT, 20, 21);
    EXPECT_EQ(b.han->GetInvadingRegionAmount(), 51);
}

TEST(BattleFieldView, IconFacesTheInvaderAndTheViewCentresOnTheField) {
    Battle b({{H, R::IBERIA_WEST, 0, 50},
              {Q, R::IBERIA_EAST, 0, 50},
              {Q, R::FRANCE_SOUTH, 0, 50},
              {Q, R::FRANCE_EAST, 0, 50}});
    engine::LogCapture log;
    // Without a field there is no centre to move to: the call logs an error and sends no move
    // event.
    b.han->ForceMoveToBattlingCenter();
    EXPECT_TRUE(log.Contains("Force Move ERROR"));
    EXPECT_TRUE(b.w.events->moves.empty());

    // The fields come back from west to east, so index 0 is the one beside the invader in West
    // Iberia. The position checks below rely on that order.
    const auto fields = b.han->CreateTerritorialBattleFieldORCs(Q);
    ASSERT_EQ(fields.size(), 3u);
    b.han->ShowBattlingIcon(*b.qin);
    const engine::Vec3 icon = b.w.gdc->battleIconObject->WorldPosition();
    const engine::Vec3 west = fields[0]->node()->WorldPosition();
    EXPECT_FLOAT_EQ(icon.x, west.x);
    EXPECT_FLOAT_EQ(icon.y, west.y);
    // Seen from the east, the icon goes to the east end.
    b.qin->ShowBattlingIcon(*b.han);  // qin has no field: the icon stays
    EXPECT_FLOAT_EQ(b.w.gdc->battleIconObject->WorldPosition().x, west.x);

    b.han->ForceMoveToBattlingCenter();
    ASSERT_EQ(b.w.events->moves.size(), 1u);
    // The target is the mean of the fields' local positions. The three fields cover the same years
    // and so share one height, which is why y can be compared with a single field.
    const float meanX = (fields[0]->node()->localPosition.x + fields[1]->node()->localPosition.x +
                         fields[2]->node()->localPosition.x) /
                        3;
    EXPECT_FLOAT_EQ(b.w.events->moves[0].x, meanX);
    EXPECT_FLOAT_EQ(b.w.events->moves[0].y, fields[0]->node()->localPosition.y);
}

// Mirror of the test above: the invader stands in North Italy, so the icon belongs on East France,
// the last of the two fields.
TEST(BattleFieldView, IconGoesToTheEastEndForAnInvaderFromTheEast) {
    Battle b({{H, R::ITALY_NORTH, 0, 50}, {Q, R::FRANCE_SOUTH, 0, 50}, {Q, R::FRANCE_EAST, 0, 50}});
    const auto fields = b.han->CreateTerritorialBattleFieldORCs(Q);
    ASSERT_EQ(fields.size(), 2u);
    b.han->ShowBattlingIcon(*b.qin);
    EXPECT_FLOAT_EQ(b.w.gdc->battleIconObject->WorldPosition().x,
                    fields[1]->node()->WorldPosition().x);
}

// ---- shrinking to the won share ----

TEST(TerritorialShrink, NearestColumnsFirstThenAPartThenNothing) {
    // Whole columns are taken starting at the invader's side until the won amount runs out. From
    // the west, 20 goes to East Iberia and the remaining 10 is cut from South France; from the
    // east, East France takes 10 and South France gets 20. A column that is never reached loses
    // its field. The cut keeps the end of the years nearer to the invader: 0 to 10 for an invader
    // at earlier years, 30 to 40 for one at later years.
    struct Case {
        const char* name;
        std::vector<Holding> holdings;
        std::vector<Span> after;
    };
    // Fields of amounts 20, 40 and 10 in C3, C4, C5; won 30 of 70.
    const Case cases[] = {
        {"from the west, invader at earlier years: the second keeps its top",
         {{H, R::IBERIA_WEST, -100, 40}},
         {{R::IBERIA_EAST, 0, 20}, {R::FRANCE_SOUTH, 0, 10}}},
        {"from the west, invader at later years: the second keeps its bottom",
         {{H, R::IBERIA_WEST, 0, 200}},
         {{R::IBERIA_EAST, 0, 20}, {R::FRANCE_SOUTH, 30, 40}}},
        {"from the east: the columns are taken east to west",
         {{H, R::ITALY_NORTH, 0, 200}},
         {{R::FRANCE_SOUTH, 20, 40}, {R::FRANCE_EAST, 0, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Holding> all = c.holdings;
        all.push_back({Q, R::IBERIA_EAST, 0, 20});
        all.push_back({Q, R::FRANCE_SOUTH, 0, 40});
        all.push_back({Q, R::FRANCE_EAST, 0, 10});
        Battle b(all);
        // Set by hand because the search would cut South France to the years in which its
        // neighbour towards the invader is also enemy land, and the amounts would no longer be 20,
        // 40 and 10.
        b.Field(R::IBERIA_EAST, 0, 20);
        b.Field(R::FRANCE_SOUTH, 0, 40);
        b.Field(R::FRANCE_EAST, 0, 10);
        b.han->battlingRegionAmount = 30;
        b.qin->battlingRegionAmount = 40;
        engine::LogCapture log;
        // The second argument picks the rule: false shrinks column by column, true shrinks by
        // years within one column.
        b.han->ResizeBattlingOR(70, false, *b.qin);
        EXPECT_TRUE(log.Contains("Resizing battling OR"));
        EXPECT_TRUE(log.Contains("Resizing ORC after territorial battle."));
        EXPECT_EQ(b.Fields(), c.after);
    }
}

TEST(ChronologicalShrink, CountsTheYearThenTestsTheRatio) {
    // Years are collected from the invader's side while the count divided by n stays below won /
    // total. For 100 to 300, n is 200: 99 / 200 is below 1 / 2 and 100 / 200 is not, so 99 years
    // remain, 100 to 198 from the top or 202 to 300 from the bottom. For 100 to 103, n is 3: 1 / 3
    // passes and 2 / 3 does not, leaving one year.
    struct Case {
        const char* name;
        std::vector<Holding> invader;
        int32_t fieldFrom, fieldTo;
        // The ratio uses won and total alone, so the three numbers need not add up. The invaded
        // god's share matters here through being zero or not, which decides whether the last year
        // is excluded.
        int32_t won, total, invadedShare;
        Span after;
    };
    const Case cases[] = {
        {"from the top, no exclusion: 99 years",
         {{H, R::ITALY_SOUTH, 0, 99}},
         100,
         300,
         1,
         2,
         0,
         {R::ITALY_SOUTH, 100, 198}},
        {"from the bottom",
         {{H, R::ITALY_SOUTH, 301, 400}},
         100,
         300,
         1,
         2,
         0,
         {R::ITALY_SOUTH, 202, 300}},
        {"a short field: one year",
         {{H, R::ITALY_SOUTH, 0, 99}},
         100,
         103,
         1,
         2,
         0,
         {R::ITALY_SOUTH, 100, 100}},
        // With the invaded god keeping a share the last year is excluded: n = 2, and the first
        // year already gives 1 / 2, not below the ratio. Nothing collected keeps the field whole.
        {"nothing collected",
         {{H, R::ITALY_SOUTH, 0, 99}},
         100,
         103,
         1,
         2,
         1,
         {R::ITALY_SOUTH, 100, 103}},
        {"held on both sides, invader mostly above: from the top",
         {{H, R::ITALY_SOUTH, 0, 99}, {H, R::ITALY_SOUTH, 301, 310}},
         100,
         300,
         1,
         2,
         0,
         {R::ITALY_SOUTH, 100, 198}},
        {"held on both sides, invader mostly below: from the bottom",
         {{H, R::ITALY_SOUTH, 90, 99}, {H, R::ITALY_SOUTH, 301, 400}},
         100,
         300,
         1,
         2,
         0,
         {R::ITALY_SOUTH, 202, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Holding> all = c.invader;
        all.push_back({Q, R::ITALY_SOUTH, c.fieldFrom, c.fieldTo});
        Battle b(all);
        b.han->CreateChronicalBattleFieldORCs(Q);
        // Each case must yield exactly one field, even with the invader on both sides, since the
        // expected result is a single span.
        ASSERT_EQ(b.han->GetBattlingORCs().size(), 1u);
        b.han->battlingRegionAmount = c.won;
        b.qin->battlingRegionAmount = c.invadedShare;
        engine::LogCapture log;
        b.han->ResizeBattlingOR(c.total, true, *b.qin);
        EXPECT_TRUE(log.Contains("Resizing ORC after chronical battle: "));
        EXPECT_EQ(b.Fields(), std::vector<Span>{c.after});
    }
}

// Any battle controller with the total, the kind and the invaded god will do.
struct StubController {
    int32_t total;
    bool chronicalBattle;
    GodData* invadedGD;
    int32_t GetTotalBattlingRegion() const { return total; }
};

TEST(Shrink, AWholeShareKeepsTheFieldAndNoShareRemovesIt) {
    Battle b({{H, R::ITALY_SOUTH, 0, 99}, {Q, R::ITALY_SOUTH, 100, 300}});
    b.han->CreateChronicalBattleFieldORCs(Q);
    engine::LogCapture log;
    // The field from 100 to 300 has amount 200, so 200 won of 200 is everything and the resize is
    // skipped.
    b.han->battlingRegionAmount = 200;
    b.han->ResizeBattlingOR(StubController{200, true, b.qin});
    EXPECT_TRUE(log.Contains("All battle field taken.  No resize needed."));
    EXPECT_EQ(b.Fields(), (std::vector<Span>{{R::ITALY_SOUTH, 100, 300}}));

    // Works on the field that the call above left whole. The kind is now passed as territorial
    // although the field is chronical: with nothing won the fields go before the kind matters.
    b.han->battlingRegionAmount = 0;
    b.han->ResizeBattlingOR(StubController{200, false, b.qin});
    EXPECT_TRUE(log.Contains("No region taken.  Destroying all battling orc."));
    EXPECT_TRUE(b.Fields().empty());
}

// ---- the hand-over ----

TEST(Transfer, TheFieldIsCutOutOfTheEnemyAndMergedIntoTheInvader) {
    struct Case {
        const char* name;
        std::vector<Holding> holdings;
        std::vector<Span> fields;
        std::vector<Span> invader, invaded;
    };
    // Cutting 40 to 60 out of 0 to 100 leaves 0 to 39 and 61 to 100, as the field's end years go
    // with it. In the third case one field covers the last year of one enemy rectangle and the
    // first year of the next, so both are trimmed.
    const Case cases[] = {
        {"the enemy is left two pieces",
         {{H, R::ITALY_NORTH, 0, 100}, {Q, R::ITALY_SOUTH, 0, 100}},
         {{R::ITALY_SOUTH, 40, 60}},
         {{R::ITALY_NORTH, 0, 100}, {R::ITALY_SOUTH, 40, 60}},
         {{R::ITALY_SOUTH, 0, 39}, {R::ITALY_SOUTH, 61, 100}}},
        {"the gain joins the invader's rectangle above it",
         {{H, R::ITALY_SOUTH, -50, -1}, {Q, R::ITALY_SOUTH, 0, 100}},
         {{R::ITALY_SOUTH, 0, 60}},
         {{R::ITALY_SOUTH, -50, 60}},
         {{R::ITALY_SOUTH, 61, 100}}},
        {"the enemy's remaining pieces are not merged",
         {{H, R::ITALY_NORTH, 0, 100}, {Q, R::ITALY_SOUTH, 0, 50}, {Q, R::ITALY_SOUTH, 51, 100}},
         {{R::ITALY_SOUTH, 50, 51}},
         {{R::ITALY_NORTH, 0, 100}, {R::ITALY_SOUTH, 50, 51}},
         {{R::ITALY_SOUTH, 0, 49}, {R::ITALY_SOUTH, 52, 100}}},
        {"a whole rectangle taken",
         {{H, R::ITALY_NORTH, 0, 100}, {Q, R::ITALY_SOUTH, 0, 100}, {Q, R::EGYPT, 0, 10}},
         {{R::ITALY_SOUTH, 0, 100}},
         {{R::ITALY_NORTH, 0, 100}, {R::ITALY_SOUTH, 0, 100}},
         {{R::EGYPT, 0, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battle b(c.holdings);
        for (const auto& [rid, from, to] : c.fields) b.Field(rid, from, to);
        b.han->SubtractAndMergeBattleRegions(*b.qin);
        EXPECT_EQ(b.w.Territory(H), c.invader);
        EXPECT_EQ(b.w.Territory(Q), c.invaded);
        EXPECT_TRUE(b.Fields().empty());
        // Amounts are recomputed from the new rectangles, not moved from one god to the other. In
        // the first case the enemy drops from 100 to 39 + 39 = 78 while the invader gains only 20,
        // because each cut costs one year of span.
        int32_t hanSum = 0, qinSum = 0;
        for (const auto& [rid, from, to] : c.invader) hanSum += to - from;
        for (const auto& [rid, from, to] : c.invaded) qinSum += to - from;
        EXPECT_EQ(b.han->regionAmount, hanSum);
        EXPECT_EQ(b.qin->regionAmount, qinSum);
    }
}

TEST(Transfer, WithoutAFieldNothingChangesButTheRegionAmounts) {
    Battle b({{H, R::ITALY_NORTH, 0, 100}, {Q, R::ITALY_SOUTH, 0, 100}});
    // A wrong amount is planted in both gods, so reading 100 afterwards proves that the amounts
    // are recomputed even when no land moves.
    b.han->regionAmount = 7;
    b.qin->regionAmount = 7;
    engine::LogCapture log;
    EXPECT_FALSE(b.han->SubtractInvadedGodORAfterBattle(*b.qin));
    EXPECT_TRUE(log.Contains("No battling orc taken"));
    b.han->SubtractAndMergeBattleRegions(*b.qin);
    EXPECT_EQ(b.w.Territory(Q), (std::vector<Span>{{R::ITALY_SOUTH, 0, 100}}));
    EXPECT_EQ(b.han->regionAmount, 100);
    EXPECT_EQ(b.qin->regionAmount, 100);
}

// Runs creation, resizing and transfer in sequence. The resize has to come before the transfer,
// which hands over the fields as they stand and then removes them.
TEST(Transfer, AShrunkTerritorialFieldIsWhatChangesHands) {
    Battle b(
        {{H, R::IBERIA_WEST, 0, 200}, {Q, R::IBERIA_EAST, 0, 100}, {Q, R::FRANCE_SOUTH, 0, 100}});
    b.han->CreateTerritorialBattleFieldORCs(Q);
    ASSERT_EQ(b.Fields().size(), 2u);
    b.han->battlingRegionAmount = 150;
    b.qin->battlingRegionAmount = 50;
    b.han->ResizeBattlingOR(200, false, *b.qin);
    b.han->SubtractAndMergeBattleRegions(*b.qin);
    // 100 whole from the nearer column, then h = truncate(50 / 100 * 100) from the bottom of the
    // next (the invader lies at later years).
    EXPECT_EQ(b.w.Territory(H),
              (std::vector<Span>{
                  {R::IBERIA_WEST, 0, 200}, {R::IBERIA_EAST, 0, 100}, {R::FRANCE_SOUTH, 50, 100}}));
    EXPECT_EQ(b.w.Territory(Q), (std::vector<Span>{{R::FRANCE_SOUTH, 0, 49}}));
}

}  // namespace
}  // namespace talvenor::game::colonize_test
