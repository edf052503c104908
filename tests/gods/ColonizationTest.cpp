/*
 * Tests how a god finds free land next to its own, claims a strip of it and joins it to what it
 * holds. The search first yields single cells, a column and a year, which are then gathered into
 * strips to choose from. Colonize takes one strip, charges the cost, sets the command timer and
 * creates a growing rectangle that already blocks those years for others. When the timer runs out
 * the growing rectangle becomes territory, and touching rectangles are merged. Column occupancy
 * and the god's region amount have to follow these changes, so several tests check both.
 */
#include <gtest/gtest.h>

#include <random>

#include "game/gods/GodData.h"
#include "tests/gods/ColonizeWorld.h"
#include "tests/gods/LiteralCandidates.h"

namespace talvenor::game::colonize_test {
namespace {

using R = REGION_ID;

// With expanding set, the rectangle stands for a colonization in progress and not for land already
// held. The unnamed namespace keeps this type apart from the one of the same name in the battle
// tests.
struct Holding {
    GOD god;
    R rid;
    int32_t from;
    int32_t to;
    bool expanding = false;
};

// A reach of 50 years in every column: gold 125 (ratio 1), chronological offense 50, breadth 25.
GodData* AddColonizer(ColonizeWorld& w, GOD god) {
    GodData* gd = w.AddGod(god);
    // The reach is gold / 125 * offense * 25 / breadth. With these values and a breadth of 25 that
    // is 1 * 50 * 1 = 50 years.
    gd->goldToConsumeInThisCommand = 125;
    gd->chronicalBattleOffense = 50;
    return gd;
}

void Place(ColonizeWorld& w, const std::vector<Holding>& holdings) {
    for (const Holding& hd : holdings) {
        OccupiedRegionController* orc = w.AddRect(hd.god, hd.rid, hd.from, hd.to);
        if (hd.expanding) {
            // The flag is set on a rectangle that already exists, so Initialize runs after it to
            // set the rectangle up as a growing one.
            orc->expandingObject = true;
            orc->Initialize();
        }
    }
}

// ---- candidate strips ----

TEST(CandidateStrips, FollowTheReachTheNeighboursAndTheOccupancy) {
    // Two rules produce the strips. Within a held column, free years up to the reach above and
    // below are offered; in the columns left and right, the free years that the god holds in its
    // own column. Years already occupied, by land or by a colonization, split a strip or end it.
    struct Case {
        const char* name;
        std::vector<Holding> holdings;
        std::vector<Span> strips;
    };
    const GOD H = GOD::HAN, Q = GOD::QIN;
    // With Qin on -20 to -10, years -50 to -21 are within reach but still refused, because going
    // from them towards the god's land meets Qin first; only -9 to -1 remain. A growing rectangle
    // on 100 to 120 blocks 121 to 149 in the same way. In the last case the reach upwards would
    // end at -530, but the table starts at -500, so that strip has 20 years and the one below has
    // 50.
    const Case cases[] = {
        {"two vertical strips; year -51 lies beyond the reach",
         {{H, R::GREECE, 0, 99}},
         {{R::ITALY_SOUTH, 0, 99},
          {R::GREECE, -50, -1},
          {R::GREECE, 100, 149},
          {R::MACEDONIA, 0, 99}}},
        {"another god in the left column splits the horizontal strip",
         {{H, R::GREECE, 0, 99}, {Q, R::ITALY_SOUTH, 50, 70}},
         {{R::ITALY_SOUTH, 0, 49},
          {R::ITALY_SOUTH, 71, 99},
          {R::GREECE, -50, -1},
          {R::GREECE, 100, 149},
          {R::MACEDONIA, 0, 99}}},
        {"one occupied year keeps two strips apart",
         {{H, R::GREECE, 0, 99}, {Q, R::ITALY_SOUTH, 50, 50}, {Q, R::MACEDONIA, -500, 500}},
         {{R::ITALY_SOUTH, 0, 49},
          {R::ITALY_SOUTH, 51, 99},
          {R::GREECE, -50, -1},
          {R::GREECE, 100, 149}}},
        {"the first occupied year met decides: another god above blocks the years beyond it",
         {{H, R::GREECE, 0, 99},
          {Q, R::GREECE, -20, -10},
          {Q, R::ITALY_SOUTH, -500, 500},
          {Q, R::MACEDONIA, -500, 500}},
         {{R::GREECE, -9, -1}, {R::GREECE, 100, 149}}},
        {"a colonization in progress counts as occupied",
         {{H, R::GREECE, 0, 99},
          {Q, R::GREECE, 100, 120, true},
          {Q, R::ITALY_SOUTH, -500, 500},
          {Q, R::MACEDONIA, -500, 500}},
         {{R::GREECE, -50, -1}}},
        {"the westmost column has no left neighbour; the table's edge ends the reach",
         {{H, R::NORTH_AFRICA_COAST, -480, -470}},
         {{R::NORTH_AFRICA_COAST, -500, -481},
          {R::NORTH_AFRICA_COAST, -469, -420},
          {R::IBERIA_WEST, -480, -470}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColonizeWorld w;
        GodData* han = AddColonizer(w, GOD::HAN);
        w.AddGod(GOD::QIN);
        Place(w, c.holdings);
        w.Start();
        const auto strips = han->CreateOccupiedRegionsToChooseFrom();
        // Not sorted here, so the order of the result is part of the expectation: by column, then
        // by year.
        EXPECT_EQ(ColonizeWorld::Spans(strips), c.strips);
        for (const OccupiedRegionController* s : strips) {
            EXPECT_TRUE(s->IsChooseObject());
            // A strip carries the god's name before anything is claimed; the choose flag is what
            // tells it from real territory.
            EXPECT_EQ(s->occupingGod, GOD::HAN);
            // An automatic god's strips are never shown.
            EXPECT_FALSE(s->node()->activeSelf());
        }
    }
}

TEST(CandidateStrips, ArePlacedOnTheTableAndShownOnlyForThePlayer) {
    ColonizeWorld w;
    GodData* han = AddColonizer(w, GOD::HAN);
    // The player is recorded both as an id and as a pointer, and the two have to name the same
    // god.
    w.gdc->playerGod = GOD::HAN;
    w.gdc->playerGodData = han;
    w.AddRect(GOD::HAN, R::GREECE, 0, 99);
    w.Start();
    const auto strips = han->CreateOccupiedRegionsToChooseFrom();
    ASSERT_EQ(strips.size(), 4u);
    for (const OccupiedRegionController* s : strips) {
        EXPECT_TRUE(s->node()->activeSelf());
        EXPECT_EQ(s->node()->parent(), w.ctc->ORToChooseFromParentObj);
        // Placed by its own geometry, no longer at the off-table start position.
        EXPECT_GT(s->node()->localPosition.x, 0.0f);
        // The y position is the strip's centre, measured down from year -500 at ten years per unit
        // and scaled by 0.1. For 0 to 99 that is (50 + 5) * 0.1, so y is -5.5. The height counts
        // both end years, hence the + 1, unlike a region amount.
        EXPECT_FLOAT_EQ(s->node()->localPosition.y,
                        -((static_cast<float>(s->fromYear) + 500) / 10.0f +
                          0.5f * static_cast<float>(s->toYear - s->fromYear + 1) / 10.0f) *
                            0.1f);
    }
}

TEST(CandidateStrips, NoCandidatesGiveNoStrips) {
    ColonizeWorld w;
    GodData* han = AddColonizer(w, GOD::HAN);
    w.AddGod(GOD::QIN);
    // The god fills its own column and Qin fills both neighbours, so neither the vertical nor the
    // horizontal rule finds a cell, and the empty cell list must give an empty strip list.
    w.AddRect(GOD::HAN, R::GREECE, -500, 500);
    w.AddRect(GOD::QIN, R::ITALY_SOUTH, -500, 500);
    w.AddRect(GOD::QIN, R::MACEDONIA, -500, 500);
    w.Start();
    EXPECT_TRUE(han->CreateColonizableRBYDataList().empty());
    EXPECT_TRUE(han->CreateOccupiedRegionsToChooseFrom().empty());
}

TEST(CandidateCells, VerticalCheckAndListHelpers) {
    ColonizeWorld w;
    GodData* han = AddColonizer(w, GOD::HAN);
    w.AddRect(GOD::HAN, R::GREECE, 0, 99);
    w.Start();
    // The held years are 0 to 99 and the reach is 50, so -50 and 149 are the last years allowed on
    // either side.
    EXPECT_TRUE(han->IsColonizableVerticalCheck(R::GREECE, -50));
    EXPECT_FALSE(han->IsColonizableVerticalCheck(R::GREECE, -51));
    EXPECT_TRUE(han->IsColonizableVerticalCheck(R::GREECE, 149));
    EXPECT_FALSE(han->IsColonizableVerticalCheck(R::GREECE, 150));
    EXPECT_FALSE(han->IsColonizableVerticalCheck(R::GREECE, 50));  // held
    // The vertical rule needs land of the god in the same column. Macedonia is a candidate only
    // through the horizontal rule, as the cell list below confirms.
    EXPECT_FALSE(han->IsColonizableVerticalCheck(R::MACEDONIA, 0));
    const auto cells = han->CreateColonizableRBYDataList();
    RegionByYearData probe;
    probe.rid = R::GREECE;
    probe.year = 120;
    EXPECT_TRUE(GodData::ContainsRBYData(probe, cells));
    // Year 50 is a candidate in the neighbouring columns but held in Greece, so a match has to
    // compare column and year together.
    probe.year = 50;
    EXPECT_FALSE(GodData::ContainsRBYData(probe, cells));
    EXPECT_TRUE(GodData::ContainsRegionID(R::MACEDONIA, cells));
    EXPECT_FALSE(GodData::ContainsRegionID(R::EGYPT, cells));
}

// The fast search against the rule as written, on random tables of many gods with overlapping
// rectangles, colonizations in progress, missing neighbours at the table's ends and varied reach.
TEST(CandidateCells, MatchTheLiteralRuleOnRandomTables) {
    // One generator with a fixed seed feeds all 25 rounds, so a round depends on those before it
    // and cannot be replayed alone. The "seed" printed on failure is the round's index. The
    // standard leaves the distributions' algorithm open, so another standard library may build
    // other tables.
    std::mt19937 rng(7);
    for (int seed = 0; seed < 25; ++seed) {
        ColonizeWorld w(25);
        for (RegionData* rd : w.gdc->regionDataArray)
            rd->breadth = std::uniform_int_distribution<int32_t>(10, 60)(rng);
        std::vector<GodData*> gods;
        for (GOD g : {GOD::HAN, GOD::QIN, GOD::ATHENS, GOD::YAMATO}) {
            GodData* gd = w.AddGod(g);
            // Zero gold or zero offense can come up, which covers a reach of nothing; the upper
            // ends give a gold ratio of 2.
            gd->goldToConsumeInThisCommand = std::uniform_int_distribution<int32_t>(0, 250)(rng);
            gd->chronicalBattleOffense = std::uniform_int_distribution<int32_t>(0, 125)(rng);
            gods.push_back(gd);
        }
        const int n = std::uniform_int_distribution<int>(5, 60)(rng);
        for (int i = 0; i < n; ++i) {
            // The gods take turns, so with at least five rectangles each of them holds or is
            // growing something.
            GodData* gd = gods[static_cast<size_t>(i) % gods.size()];
            const auto rid = static_cast<R>(std::uniform_int_distribution<int32_t>(1, 33)(rng));
            const int32_t from = std::uniform_int_distribution<int32_t>(-500, 500)(rng);
            const int32_t to =
                std::min(500, from + std::uniform_int_distribution<int32_t>(0, 200)(rng));
            OccupiedRegionController* orc = w.AddRect(gd->god, rid, from, to);
            // Picks rectangles 3, 10, 17 and so on. As n is at least 5, every table has at least
            // one colonization in progress, and since 7 and 4 share no factor the flag moves from
            // god to god.
            if (i % 7 == 3) {
                orc->expandingObject = true;
                orc->Initialize();
            }
        }
        w.Start();
        for (GodData* gd : gods) {
            const auto fast = gd->CreateColonizableRBYDataList();
            const auto slow = literal::CandidateCells(*gd);
            // Sizes are asserted first because the loop indexes both lists by the length of the
            // fast one. Cells are then compared position by position, so the order must agree too.
            ASSERT_EQ(fast.size(), slow.size()) << "seed " << seed << " " << ToName(gd->god);
            for (size_t i = 0; i < fast.size(); ++i) {
                ASSERT_EQ(fast[i].rid, slow[i].rid) << "seed " << seed << " cell " << i;
                ASSERT_EQ(fast[i].year, slow[i].year) << "seed " << seed << " cell " << i;
            }
        }
    }
}

// ---- the command ----

TEST(Colonize, DurationFollowsTheAreaAndTheSpeedUp) {
    // Base command time 2000 / (100 + 100) = 10 s; breadth 25.
    struct Case {
        int32_t from, to;
        bool spedUp;
        float secs;
    };
    const Case cases[] = {
        {0, 79, false, 5.0f},      // area 1975: half the base
        {0, 80, false, 10.0f},     // area 2000: the base
        {0, 119, false, 10.0f},    // area 2975: still the base
        {0, 400, false, 50.0f},    // area 10 000: five times
        {0, 80, true, 10.0f / 9},  // sped up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        ColonizeWorld w;
        GodData* han = AddColonizer(w, GOD::HAN);
        han->gold = 300;
        // Replaces the 125 set by AddColonizer, so the command costs 200 and leaves 100 of the 300
        // gold.
        han->goldToConsumeInThisCommand = 200;
        han->enhancementStoneAmount = 2;
        han->enhanceCommandSpeed = c.spedUp;
        w.AddRect(GOD::HAN, R::GREECE, -500, -1);
        w.Start();
        // The range is built by hand and not taken from the search. Colonize uses it as given: 0
        // to 400 goes far beyond the reach of 80 years that this gold allows.
        OccupiedRegionController* range = han->CreateNewORCToChooseFromObject();
        range->occupiedRegionID = R::GREECE;
        range->fromYear = c.from;
        range->toYear = c.to;
        han->Colonize(*range);
        EXPECT_EQ(han->commandInProgress, COMMAND::COLONIZE);
        EXPECT_FLOAT_EQ(han->totalSecsPerCommand, c.secs);
        EXPECT_FLOAT_EQ(han->secsLeftUntilNextCommand, c.secs);
        // The gold is spent when the command starts, not when it completes. A speed-up also costs
        // one enhancement stone, while the normal speed leaves both stones.
        EXPECT_EQ(han->gold, 100);
        EXPECT_EQ(han->enhancementStoneAmount, c.spedUp ? 1 : 2);
        ASSERT_NE(han->expandingORCObject, nullptr);
        EXPECT_TRUE(han->expandingORCObject->IsExpandingObject());
        EXPECT_EQ(han->expandingORCObject->node()->parent(), w.gdc->occupiedRegionExpand_ParentObj);
        EXPECT_EQ(ColonizeWorld::Spans({han->expandingORCObject}),
                  (std::vector<Span>{{R::GREECE, c.from, c.to}}));
        // Nobody else can be offered those years meanwhile.
        w.Refresh();
        EXPECT_EQ(w.Column(R::GREECE)->GetGodAtYear(c.to), GOD::HAN);
    }
}

TEST(Colonize, CompletionMergesWithTheTouchingRectangle) {
    ColonizeWorld w(100);
    GodData* han = w.AddGod(GOD::HAN);
    w.gdc->playerGod = GOD::HAN;
    w.gdc->playerGodData = han;
    han->gold = 500;
    han->goldToConsumeInThisCommand = 200;
    han->chronicalBattleOffense = 125;  // reach 1.6 * 125 * 25 / 100 = 50
    w.AddRect(GOD::HAN, R::GREECE, 0, 99);
    w.AddRect(GOD::HAN, R::EGYPT, 0, 49);
    w.Start();
    han->UpdateRegionAmount();
    EXPECT_EQ(han->regionAmount, 99 + 49);

    const auto strips = han->CreateOccupiedRegionsToChooseFrom();
    // Looks for the strip directly after the held years 0 to 99; the ASSERT below stops the test
    // before a missing strip would be dereferenced.
    auto below = std::find_if(strips.begin(), strips.end(), [](const auto* s) {
        return s->occupiedRegionID == R::GREECE && s->fromYear == 100;
    });
    ASSERT_NE(below, strips.end());
    EXPECT_EQ((*below)->toYear, 149);
    // Colonize reads the strip through a reference, so the strips may be destroyed only after this
    // call.
    han->Colonize(**below);
    w.ctc->DestroyAllORToChooseFrom();
    // Runs slightly past the command's duration, so that rounding in the timer cannot leave it
    // unfinished.
    w.h.Seconds(han->totalSecsPerCommand + 0.1);

    EXPECT_EQ(han->commandInProgress, COMMAND::NONE);
    EXPECT_EQ(w.Territory(GOD::HAN), (std::vector<Span>{{R::GREECE, 0, 149}, {R::EGYPT, 0, 49}}));
    // The merge gives 0 to 149, which counts 149, and Egypt still counts 49. Left apart, the two
    // Greek pieces would count 99 + 49 = 148, because a join adds the year between them.
    EXPECT_EQ(han->regionAmount, 149 + 49);
    EXPECT_EQ(han->expandingORCObject, nullptr);
    EXPECT_TRUE(w.ctc->GetAllExpandingORCList().empty());
    EXPECT_EQ(w.Column(R::GREECE)->GetGodAtYear(149), GOD::HAN);
    EXPECT_EQ(w.Column(R::GREECE)->GetGodAtYear(150), GOD::NONE);
}

// A game loaded during a colonization can come back without its growing rectangle linked.
TEST(Colonize, MissingGrowingRectangleEndsWithoutTerritoryButStillCleansAndMerges) {
    ColonizeWorld w;
    w.AddPlayer(GOD::QIN);
    w.AddRect(GOD::QIN, R::JAPAN_EAST, -500, 500);
    GodData* han = AddColonizer(w, GOD::HAN);
    // Two touching rectangles start out unmerged, so finding 0 to 99 at the end shows that the
    // merge step ran although no land was gained.
    w.AddRect(GOD::HAN, R::GREECE, 0, 49);
    w.AddRect(GOD::HAN, R::GREECE, 50, 99);
    OccupiedRegionController* orphan = w.AddRect(GOD::HAN, R::GREECE, 100, 140);
    orphan->expandingObject = true;
    orphan->Initialize();
    // Named so that its removal can be checked without touching the freed rectangle.
    orphan->node()->SetName("orphan growing rectangle");
    w.AddGod(GOD::ATHENS);
    w.AddRect(GOD::ATHENS, R::EGYPT, -500, 0);
    OccupiedRegionController* others = w.AddRect(GOD::ATHENS, R::EGYPT, 1, 40);
    others->expandingObject = true;
    others->Initialize();
    w.Start();
    // Recreates the loaded state: the command is about to end, but the pointer to its growing
    // rectangle is null. The orphan exists in the scene without a link from the god.
    han->commandInProgress = han->previousCIP = COMMAND::COLONIZE;
    han->secsLeftUntilNextCommand = han->totalSecsPerCommand = 0.01f;
    han->expandingORCObject = nullptr;

    w.h.Frames(2);

    // Checks only that the colonization has ended, not which command, if any, follows it.
    EXPECT_NE(han->commandInProgress, COMMAND::COLONIZE);
    EXPECT_EQ(w.Territory(GOD::HAN), (std::vector<Span>{{R::GREECE, 0, 99}}));
    EXPECT_EQ(w.h.scene().Find("orphan growing rectangle"), nullptr);
    // Only this god's growing rectangles go.
    EXPECT_EQ(w.ctc->GetAllExpandingORCList(), std::vector<OccupiedRegionController*>{others});
    // Year 120 lay inside the orphan, so reading NONE shows that the column's occupancy was
    // rebuilt after the removal.
    EXPECT_EQ(w.Column(R::GREECE)->GetGodAtYear(120), GOD::NONE);
}

// ---- merging ----

TEST(Merge, TouchingRectanglesOfOneColumnBecomeOne) {
    // A rectangle takes in another one of its column that covers the year just before its start or
    // just after its end. Equal ranges therefore never join, since neither covers a year outside
    // the other, and in the nested case the inner rectangle is the one that survives.
    struct Case {
        const char* name;
        std::vector<Span> before;
        std::vector<Span> after;
        size_t survivor;  // index in `before` of the object left holding the first result
    };
    // In the last case [11, 11] takes in [10, 12], which covers year 10. Then [2, 6] has already
    // passed that one when it grows to [2, 9] by taking in [6, 9]. The next pass finds year 9
    // covered just before [10, 12] and joins the two.
    const Case cases[] = {
        {"touching", {{R::GREECE, 0, 10}, {R::GREECE, 11, 20}}, {{R::GREECE, 0, 20}}, 0},
        {"overlapping at an end",
         {{R::GREECE, 0, 10}, {R::GREECE, 10, 20}},
         {{R::GREECE, 0, 20}},
         0},
        {"a gap of one year",
         {{R::GREECE, 0, 10}, {R::GREECE, 12, 20}},
         {{R::GREECE, 0, 10}, {R::GREECE, 12, 20}},
         0},
        {"different columns never merge",
         {{R::GREECE, 0, 10}, {R::MACEDONIA, 11, 20}},
         {{R::GREECE, 0, 10}, {R::MACEDONIA, 11, 20}},
         0},
        // The first one grows during its own walk, so the third one meets [0, 20] and joins it.
        {"growing during the inner walk",
         {{R::GREECE, 0, 10}, {R::GREECE, 11, 20}, {R::GREECE, 21, 30}},
         {{R::GREECE, 0, 30}},
         0},
        // The outer one's walk leaves the inner one alone; the inner one's walk then finds the
        // outer one around its year before and takes it in.
        {"one inside another",
         {{R::GREECE, 0, 100}, {R::GREECE, 20, 30}},
         {{R::GREECE, 0, 100}},
         1},
        {"equal ranges do not touch",
         {{R::GREECE, 0, 10}, {R::GREECE, 0, 10}},
         {{R::GREECE, 0, 10}, {R::GREECE, 0, 10}},
         0},
        // The first pass leaves [2, 9] and [10, 12] touching; only a second pass joins them.
        {"a second pass",
         {{R::GREECE, 11, 11}, {R::GREECE, 2, 6}, {R::GREECE, 6, 9}, {R::GREECE, 10, 12}},
         {{R::GREECE, 2, 12}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColonizeWorld w(100);
        GodData* han = w.AddGod(GOD::HAN);
        std::vector<OccupiedRegionController*> made;
        for (const auto& [rid, from, to] : c.before)
            made.push_back(w.AddRect(GOD::HAN, rid, from, to));
        w.Start();
        han->CheckAndMergeOccupiedRegions();
        EXPECT_EQ(w.Territory(GOD::HAN), c.after);
        // Only the expected survivor is looked at, as the absorbed rectangles may already be gone.
        EXPECT_FALSE(made[c.survivor]->destroying);
        int64_t sum = 0;
        for (const auto& [rid, from, to] : c.after) sum += (to - from);
        EXPECT_EQ(han->regionAmount, sum);
    }
}

// Land of two gods touches at years 10 and 11 and must stay apart. Qin's own two rectangles would
// qualify for a merge, but the call is made on the other god and leaves them as they are.
TEST(Merge, OnlyThisGodsRectanglesMerge) {
    ColonizeWorld w(100);
    GodData* han = w.AddGod(GOD::HAN);
    w.AddGod(GOD::QIN);
    w.AddRect(GOD::HAN, R::GREECE, 0, 10);
    w.AddRect(GOD::QIN, R::GREECE, 11, 20);
    w.AddRect(GOD::QIN, R::GREECE, 21, 30);
    w.Start();
    han->CheckAndMergeOccupiedRegions();
    EXPECT_EQ(w.Territory(GOD::HAN), (std::vector<Span>{{R::GREECE, 0, 10}}));
    EXPECT_EQ(w.Territory(GOD::QIN).size(), 2u);
}

}  // namespace
}  // namespace talvenor::game::colonize_test
