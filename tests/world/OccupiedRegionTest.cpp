/*
 * Checks the rectangles that hold a span of years in one region column. The first tests build bare
 * controllers with Rect and ask about years, neighbours, items and flags, which needs no scene.
 * The scene tests set up columns and gods first, add rectangles, and then call StartScene, which
 * gives them their order, colour, occupant and label. From then on the years are the source: node
 * size, position and occupiedYears are refreshed from them, by a direct call or on a fixed step.
 * The last suite runs with and without a screen, to show that the model does not depend on that
 * refresh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "game/world/ItemData.h"
#include "game/world/MainSceneFlow.h"
#include "tests/world/WorldFixture.h"

namespace worldstate {
namespace {

using tg::GOD;
using tg::REGION_ID;

// Both colours have alpha 1 while resting rectangles are expected at 0.8, so a test can tell a
// rectangle's own alpha from the god's.
constexpr te::Color kRed{1, 0, 0, 1};
constexpr te::Color kBlue{0, 0, 1, 1};

// --- Tests on year intervals and columns (no scene needed) -----------------------------------

struct PairCase {
    REGION_ID ridA;
    int32_t fromA, toA;
    REGION_ID ridB;
    int32_t fromB, toB;
    // Overlap and sideBySide are checked as symmetric, but top or bottom needs one value for each
    // direction. With -500 to 500 against year 0 alone, the long span reaches the rows just
    // outside the short one, -1 and 1, while the short one reaches neither -501 nor 501. So AB is
    // true and BA false.
    bool overlap, sideBySide, topOrBottomAB, topOrBottomBA, adjacent;
};

// Sets no regionData, so a test that asks for area or amount must attach a column itself.
std::unique_ptr<tg::OccupiedRegionController> Rect(REGION_ID rid, int32_t from, int32_t to) {
    auto orc = std::make_unique<tg::OccupiedRegionController>();
    orc->occupiedRegionID = rid;
    orc->fromYear = from;
    orc->toYear = to;
    return orc;
}

TEST(OccupiedRegionTests, OverlapAdjacencyAndVerticalNeighbours) {
    // The cases rely on the column order: GREECE, MACEDONIA and EGYPT follow one another,
    // NORTH_AFRICA_COAST is first with IBERIA_WEST next to it, and JAPAN_EAST is last. NONE must
    // not pass for a neighbour of the first column.
    constexpr auto G = REGION_ID::GREECE, M = REGION_ID::MACEDONIA, E = REGION_ID::EGYPT;
    constexpr auto W = REGION_ID::NORTH_AFRICA_COAST, I = REGION_ID::IBERIA_WEST;
    constexpr auto J = REGION_ID::JAPAN_EAST;
    const PairCase cases[] = {
        // Same column: closed intervals share year 10; a gap of zero rows makes vertical
        // neighbours; a gap of one row makes nothing.
        {G, 0, 10, G, 10, 20, true, false, true, true, true},
        {G, 0, 10, G, 11, 20, false, false, true, true, true},
        {G, 0, 10, G, 12, 20, false, false, false, false, false},
        {G, -500, 500, G, 0, 0, true, false, true, false, true},
        // Neighbouring columns touch only where their years overlap.
        {G, 0, 10, M, 10, 20, true, true, false, false, true},
        {G, 0, 10, M, 11, 20, false, false, false, false, false},
        {M, 0, 10, E, -100, 100, true, true, false, false, true},
        // Columns two apart, and the two ends of the table, never touch.
        {G, 0, 10, E, 0, 10, true, false, false, false, false},
        {W, 0, 10, J, 0, 10, true, false, false, false, false},
        {W, 0, 10, I, 5, 6, true, true, false, false, true},
        {REGION_ID::NONE, 0, 10, W, 0, 10, true, false, false, false, false},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(fmt::format("{} [{}, {}] vs {} [{}, {}]", tg::ToName(c.ridA), c.fromA, c.toA,
                                 tg::ToName(c.ridB), c.fromB, c.toB));
        auto a = Rect(c.ridA, c.fromA, c.toA);
        auto b = Rect(c.ridB, c.fromB, c.toB);
        // Looks at years alone: GREECE and EGYPT overlap here although their columns do not touch.
        EXPECT_EQ(a->OverlapInYears(*b), c.overlap);
        EXPECT_EQ(b->OverlapInYears(*a), c.overlap);
        EXPECT_EQ(a->IsSideBySideTo(*b), c.sideBySide);
        EXPECT_EQ(b->IsSideBySideTo(*a), c.sideBySide);
        EXPECT_EQ(a->IsInTopOrBottomOf(*b), c.topOrBottomAB);
        EXPECT_EQ(b->IsInTopOrBottomOf(*a), c.topOrBottomBA);
        // Asked from A's side only; in each row it equals sideBySide or topOrBottomAB.
        EXPECT_EQ(a->IsAdjasentTo(*b), c.adjacent);
    }
}

TEST(OccupiedRegionTests, YearsAndAmountsCountOneLessThanTheRowsCovered) {
    tg::RegionData column;
    // Declared before the rectangle that points to it, so it is destroyed after it.
    column.breadth = 25;
    auto orc = Rect(REGION_ID::GREECE, -300, -100);
    orc->regionData = &column;

    EXPECT_TRUE(orc->ContainsYear(-300));
    EXPECT_TRUE(orc->ContainsYear(-100));
    EXPECT_FALSE(orc->ContainsYear(-301));
    EXPECT_FALSE(orc->ContainsYear(-99));
    // The difference of the end years, -100 - (-300) = 200, although 201 rows are covered. Area is
    // 200 × 25 = 5000 and the amount is a hundredth of that, 50. A rectangle of a single year
    // therefore has area 0.
    EXPECT_EQ(orc->GetOccupiedYears(), 200);
    EXPECT_EQ(orc->GetArea(), 5000);
    EXPECT_FLOAT_EQ(orc->GetRegionAmount(), 50.0f);

    auto single = Rect(REGION_ID::GREECE, 7, 7);
    single->regionData = &column;
    EXPECT_EQ(single->GetOccupiedYears(), 0);
    EXPECT_EQ(single->GetArea(), 0);
}

TEST(OccupiedRegionTests, AnItemLiesInARectangleOnlyWhileNobodyOwnsIt) {
    auto orc = Rect(REGION_ID::GREECE, -300, -100);
    tg::ItemData item;
    item.originRegionID = REGION_ID::GREECE;
    item.fromYear = -100;
    item.toYear = 50;
    // The item's span begins on the rectangle's last year, and that one shared year is enough.
    // Moved to -99 below, the two share none.
    EXPECT_TRUE(orc->ContainsItem(item));

    item.ownerGod = GOD::ATHENS;
    EXPECT_FALSE(orc->ContainsItem(item));

    item.ownerGod = GOD::NONE;
    item.fromYear = -99;
    EXPECT_FALSE(orc->ContainsItem(item));

    item.fromYear = -400;
    // The years now span the whole rectangle, yet an item from another column still does not lie
    // in it.
    item.originRegionID = REGION_ID::MACEDONIA;
    EXPECT_FALSE(orc->ContainsItem(item));
}

TEST(OccupiedRegionTests, OnlyRectanglesWithoutAnyKindFlagAreNormal) {
    auto orc = Rect(REGION_ID::GREECE, 0, 1);
    EXPECT_TRUE(orc->IsNormalGodORC());
    for (bool tg::OccupiedRegionController::*flag :
         {&tg::OccupiedRegionController::chooseObject,
          &tg::OccupiedRegionController::expandingObject,
          &tg::OccupiedRegionController::expandableObject,
          &tg::OccupiedRegionController::battleFieldObject,
          &tg::OccupiedRegionController::destroying}) {
        // A fresh rectangle for each flag, so that one flag alone has to turn the answer.
        auto other = Rect(REGION_ID::GREECE, 0, 1);
        (*other).*flag = true;
        EXPECT_FALSE(other->IsNormalGodORC());
    }
}

TEST(OccupiedRegionTests, CopyTakesColumnOccupantAndYearsOnly) {
    auto from = Rect(REGION_ID::EGYPT, 3, 9);
    from->occupingGod = GOD::PTOLEMAIC;
    from->chooseObject = true;
    tg::OccupiedRegionController to;
    to.CopyVariablesFrom(*from);
    EXPECT_EQ(to.occupiedRegionID, REGION_ID::EGYPT);
    EXPECT_EQ(to.occupingGod, GOD::PTOLEMAIC);
    EXPECT_EQ(to.fromYear, 3);
    EXPECT_EQ(to.toYear, 9);
    // The kind stays behind: copying from a candidate strip must not turn the target into one.
    EXPECT_FALSE(to.chooseObject);
}

// --- Rectangles in a scene ------------------------------------------------------------------

class ORCSceneTest : public WorldFixture {
  protected:
    tg::GodData* athens = nullptr;
    tg::GodData* rome = nullptr;

    // The table and the gods must exist before a test adds rectangles and starts the scene. SILLA
    // gets no record here, which a later test uses for its rectangle without god data.
    void SetUp() override {
        BuildTable();
        AddGod(GOD::NONE, kRed);
        athens = AddGod(GOD::ATHENS, kBlue);
        rome = AddGod(GOD::ROMAN_EMP, kRed);
        gdc->playerGod = GOD::ROMAN_EMP;
    }
};

TEST_F(ORCSceneTest, GeometryPlacesColumnsSideBySideAndYearsDownwards) {
    // Breadths: column 1 is 30, column 3 is 31, all others 25.
    auto* first = AddORC(REGION_ID::NORTH_AFRICA_COAST, GOD::ATHENS, -500, -500);
    auto* second = AddORC(REGION_ID::IBERIA_WEST, GOD::ATHENS, 0, 10);
    auto* odd = AddORC(REGION_ID::IBERIA_EAST, GOD::ATHENS, 400, 500);
    auto* last = AddORC(REGION_ID::JAPAN_EAST, GOD::ATHENS, 500, 500);
    StartScene();

    struct Expect {
        tg::OccupiedRegionController* orc;
        float x, y, sx, sy;
    };
    // Traced for the second row: x is the 30 of column 1 plus 25 / 2 = 12 in whole numbers, 42
    // hundredths. Year 0 lies 500 rows below year -500, so the top edge is at -5.0; 11 rows of
    // 0.01 put the centre at -5.0 - 0.055 = -5.055. Scale is a tenth of breadth and rows, 2.5 and
    // 1.1, since the picture is 0.1 wide at scale 1.
    const Expect expects[] = {
        {first, 0.15f, -0.005f, 3.0f, 0.1f},
        {second, 0.42f, -5.055f, 2.5f, 1.1f},
        {odd, 0.70f, -9.505f, 3.1f, 10.1f},  // 31 / 2 rounds the centre down to 0.15
        {last, 8.23f, -10.005f, 2.5f, 0.1f},
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.orc->label());
        const te::Node* n = e.orc->node();
        EXPECT_NEAR(n->localPosition.x, e.x, 1e-4);
        EXPECT_NEAR(n->localPosition.y, e.y, 1e-4);
        EXPECT_NEAR(n->localScale.x, e.sx, 1e-5);
        EXPECT_NEAR(n->localScale.y, e.sy, 1e-5);
        // One less than the rows drawn: 10 for the second rectangle, which is 11 rows tall.
        EXPECT_EQ(e.orc->occupiedYears, e.orc->toYear - e.orc->fromYear);
    }
    // The drawn box covers every row: the top edge of year 0 lies at -5, the bottom of 10 at -5.11.
    const te::Rect box = *second->node()->WorldCollider();
    EXPECT_NEAR(box.center.y + box.size.y / 2, -5.0f, 1e-4);
    EXPECT_NEAR(box.center.y - box.size.y / 2, -5.11f, 1e-4);
    EXPECT_NEAR(box.size.x, 0.25f, 1e-5);
}

TEST_F(ORCSceneTest, HitTestFindsTheRectangleUnderATablePoint) {
    auto* orc = AddORC(REGION_ID::IBERIA_WEST, GOD::ATHENS, 0, 10);
    StartScene();
    // The box reaches from 0.295 to 0.545 across and from -5.11 to -5.0 in height, so the two
    // misses below lie under it and to its right.
    auto hits = scene().HitTestAll({0.42f, -5.05f});
    EXPECT_NE(std::find(hits.begin(), hits.end(), orc->node()), hits.end());
    EXPECT_TRUE(scene().HitTestAll({0.42f, -5.2f}).empty());
    EXPECT_TRUE(scene().HitTestAll({0.6f, -5.05f}).empty());
}

TEST_F(ORCSceneTest, MissingColumnOnTheWalkKeepsThePreviousPosition) {
    te::LogCapture log;
    auto* orc = AddORC(REGION_ID::GREECE, GOD::ATHENS, 0, 10);
    StartScene();
    const te::Vec3 before = orc->node()->localPosition;

    // Take a column west of the rectangle out of the controller's list.
    std::erase(gdc->regionDataArray, Column(REGION_ID::FRANCE_SOUTH));
    orc->toYear = 20;
    // The x position adds up the breadths of the columns to the west, so a gap on that walk leaves
    // no valid x. The old position is then kept whole, while occupiedYears is still brought up to
    // date.
    orc->SetSizeAndPosition();
    EXPECT_TRUE(log.Contains("rd_this not found.  Region ID = FRANCE_SOUTH"));
    EXPECT_EQ(orc->node()->localPosition, before);
    EXPECT_EQ(orc->occupiedYears, 20);

    // A rectangle with no column only refreshes its year count.
    orc->occupiedRegionID = REGION_ID::NONE;
    orc->regionData = nullptr;
    orc->toYear = 30;
    orc->SetSizeAndPosition();
    EXPECT_EQ(orc->occupiedYears, 30);
    EXPECT_EQ(orc->node()->localPosition, before);
}

TEST_F(ORCSceneTest, InitializationSetsOrderColourOccupantAndLabelByKind) {
    te::LogCapture log;
    auto* normal = AddORC(REGION_ID::GREECE, GOD::ATHENS, -300, -100);
    auto* strip = AddORC(REGION_ID::GREECE, GOD::NONE, 0, 100, Kind::Choose);
    auto* field = AddORC(REGION_ID::GREECE, GOD::ATHENS, 200, 300, Kind::BattleField);
    auto* growing = AddORC(REGION_ID::EGYPT, GOD::ATHENS, 10, 20, Kind::Expanding);
    auto* range = AddORC(REGION_ID::EGYPT, GOD::NONE, 30, 40, Kind::Expandable);
    auto* orphan = AddORC(REGION_ID::EGYPT, GOD::SILLA, 50, 60);
    StartScene();

    struct Expect {
        tg::OccupiedRegionController* orc;
        int order;
        te::Color color;
        GOD occupant;
        const char* label;
    };
    // Territory is ordered by its first year, matching fromYear + 500: -300 gives 200 and 50 gives
    // 550. For years up to 500 that stays below the 2000 of a battle field, and from -500 on it
    // stays above the -1 of the other kinds. The expandable range was made with NONE and takes the
    // player's god, hence Rome's red. SILLA has no record, so its rectangle stays white and the
    // log names it.
    const Expect expects[] = {
        {normal, 200, {0, 0, 1, 0.8f}, GOD::ATHENS, "GREECE -300--100 ATHENS"},
        {strip, -1, {1, 1, 1, 0.8f}, GOD::NONE, "ORC-Choose: GREECE 0-100"},
        {field, 2000, {0, 0, 1, 0.8f}, GOD::ATHENS, "ORC-Battle: GREECE 200-300"},
        {growing, -1, {0, 0, 1, 0.8f}, GOD::ATHENS, "ORC-Expanding: EGYPT 10-20"},
        {range, -1, {1, 0, 0, 0.8f}, GOD::ROMAN_EMP, "ORC-Expandable: EGYPT 30-40"},
        {orphan, 550, {1, 1, 1, 0.8f}, GOD::SILLA, "EGYPT 50-60 ORC: No god data"},
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.label);
        EXPECT_EQ(e.orc->node()->order, e.order);
        EXPECT_EQ(e.orc->original_color, e.color);
        EXPECT_EQ(e.orc->occupingGod, e.occupant);
        EXPECT_EQ(e.orc->label(), e.label);
    }
    EXPECT_TRUE(log.Contains("God data not found! GOD=SILLA"));
    EXPECT_EQ(normal->initialPos, (te::Vec3{0, 0, 0}));
}

TEST_F(ORCSceneTest, BattleFieldTakesTheAttackersColour) {
    auto* field = AddORC(REGION_ID::GREECE, GOD::ATHENS, 0, 10, Kind::BattleField);
    // Must be set before the start, when occupant and colour are worked out.
    field->attackingGod = GOD::ROMAN_EMP;
    StartScene();
    EXPECT_EQ(field->occupingGod, GOD::ROMAN_EMP);
    EXPECT_EQ(field->original_color, (te::Color{1, 0, 0, 0.8f}));
}

TEST_F(ORCSceneTest, TemporaryKindsBlinkOnFixedStepsOnly) {
    auto* strip = AddORC(REGION_ID::GREECE, GOD::NONE, 0, 100, Kind::Choose);
    auto* normal = AddORC(REGION_ID::EGYPT, GOD::ATHENS, 0, 100);
    h.SetFrameSeconds(0.005f);
    StartScene();

    // Four frames per fixed step: the alpha moves by 2/s * 0.02 s on the frames that run one.
    float alpha = strip->GetColor().a;
    int64_t steps = h.runtime.time().fixedStepCount;
    int moves = 0;
    for (int i = 0; i < 40; ++i) {
        h.Frames(1);
        const int64_t now = h.runtime.time().fixedStepCount;
        const float a = strip->GetColor().a;
        if (now == steps) {
            // Exact equality is intended: between fixed steps nothing may touch the alpha.
            EXPECT_EQ(a, alpha) << "frame " << i;
        } else {
            EXPECT_EQ(now, steps + 1);
            EXPECT_NEAR(std::abs(a - alpha), 0.04f, 1e-5) << "frame " << i;
            ++moves;
        }
        alpha = a;
        steps = now;
    }
    // 40 frames of 0.005 s make 0.2 s, or 10 fixed steps; one more or less depends on where the
    // first frame falls.
    EXPECT_GE(moves, 9);
    EXPECT_LE(moves, 11);

    // Over three seconds it swings between 0.2 and 1, reversing about every 0.4 s.
    h.SetFrameSeconds(1.0f / 30);
    float lo = 1, hi = 0, previous = strip->GetColor().a, lastDelta = 0;
    int reversals = 0;
    for (int i = 0; i < 90; ++i) {
        h.Frames(1);
        const float a = strip->GetColor().a;
        lo = std::min(lo, a);
        hi = std::max(hi, a);
        const float delta = a - previous;
        // A frame here can run two fixed steps, and around a turning point they may cancel out.
        // Such zero changes are skipped and lastDelta keeps the last real direction, so the turn
        // is still counted once.
        if (delta != 0 && lastDelta != 0 && (delta > 0) != (lastDelta > 0)) ++reversals;
        if (delta != 0) lastDelta = delta;
        previous = a;
    }
    // The turn comes after a limit is passed, so one step of 0.04 may go beyond it: down to 0.16
    // and up to 1.04.
    EXPECT_GE(lo, 0.16f - 1e-4f);
    EXPECT_LE(lo, 0.24f);
    EXPECT_LE(hi, 1.04f + 1e-4f);
    EXPECT_GE(hi, 0.96f);
    // One swing covers 0.8 at 2 per second, 0.4 s, so three seconds hold about 7 turns.
    EXPECT_GE(reversals, 5);
    EXPECT_LE(reversals, 9);

    // Territory does not blink by itself.
    EXPECT_FLOAT_EQ(normal->GetColor().a, 0.8f);
}

// A candidate strip, the chosen range and a battle field, even one year tall, wear a steady dark
// frame at least a few years tall around their blinking colour; territory wears none.
TEST_F(ORCSceneTest, HighlightedKindsWearASteadyDarkFrameEvenOneYearTall) {
    auto* strip = AddORC(REGION_ID::GREECE, GOD::NONE, 0, 0, Kind::Choose);
    auto* range = AddORC(REGION_ID::EGYPT, GOD::NONE, 30, 30, Kind::Expandable);
    auto* field = AddORC(REGION_ID::ITALY_SOUTH, GOD::ATHENS, 200, 200, Kind::BattleField);
    auto* tall = AddORC(REGION_ID::EGYPT, GOD::NONE, 100, 300, Kind::Choose);
    auto* normal = AddORC(REGION_ID::MACEDONIA, GOD::ATHENS, 0, 100);
    StartScene();
    h.Frames(2);
    EXPECT_EQ(normal->node()->FindChild("Outline"), nullptr);
    for (auto* orc : {strip, range, field, tall}) {
        SCOPED_TRACE(orc->label());
        te::Node* frame = orc->node()->FindChild("Outline");
        ASSERT_NE(frame, nullptr);
        const te::Rect r = orc->node()->WorldBounds();
        for (int i = 0; i < 20; ++i) {
            h.Frames(1);
            ASSERT_TRUE(frame->ActiveInHierarchy());
            EXPECT_EQ(frame->color, orc->kOutlineColor) << "steady while the colour blinks";
            EXPECT_GT(frame->order, orc->node()->order);
        }
        const auto* rs = frame->ShapeAs<te::RectShape>();
        ASSERT_NE(rs, nullptr);
        EXPECT_GT(rs->outline, 0.0f) << "a frame, not a fill";
        const te::Rect f = frame->WorldBounds();
        // World units per table unit, read off the rectangle itself.
        const float zoom = r.size.y / (orc->kPictureSize * orc->node()->localScale.y);
        EXPECT_GE(f.size.y, orc->kOutlineMinHeight * zoom - 1e-5f);
        EXPECT_GE(f.size.x, r.size.x) << "around the whole width";
        // Matters for the strip of 201 rows: the minimum height is a lower bound, not a fixed
        // height.
        EXPECT_GE(f.size.y, r.size.y);
        EXPECT_NEAR(f.center.x, r.center.x, 1e-5f);
        EXPECT_NEAR(f.center.y, r.center.y, 1e-5f);
    }
}

// Lets a test switch the command buttons on and off by hand; starting the main mode does nothing
// here.
struct FakeMainScene : tg::MainSceneFlow {
    bool buttons = false;
    bool ACommandButtonIsShowing() const override { return buttons; }
    void StartMainMode() override {}
};

TEST_F(ORCSceneTest, TerritoryShowsTheGodsBlinkColourWhileChosenOrWhileThePlayerIsIdle) {
    auto* athensLand = AddORC(REGION_ID::GREECE, GOD::ATHENS, 0, 100);
    auto* romeLand = AddORC(REGION_ID::ITALY_SOUTH, GOD::ROMAN_EMP, 0, 100);
    StartScene();
    FakeMainScene msc;
    gdc->msc = &msc;

    // The gods animate their blink colour every frame; one refresh shows whatever it is now.
    auto refresh = [&] {
        // Called directly, without running a frame, so the gods' own animation cannot overwrite
        // the blink colours set below before they are compared.
        athensLand->FixedUpdate(te::Time::kFixedDeltaTime);
        romeLand->FixedUpdate(te::Time::kFixedDeltaTime);
    };
    athens->blinkColor = {0.5f, 0.5f, 1, 1};
    rome->blinkColor = {1, 0.5f, 0.5f, 1};
    athens->battleBlinking = true;
    refresh();
    EXPECT_EQ(athensLand->GetColor(), athens->blinkColor);
    EXPECT_EQ(romeLand->GetColor(), (te::Color{1, 0, 0, 0.8f}));
    EXPECT_FALSE(romeLand->playerBlink);

    // The player's own territory blinks while its command buttons show.
    msc.buttons = true;
    refresh();
    // playerBlink belongs to the player's land alone; Athens is still blinking at this point, but
    // because of battleBlinking.
    EXPECT_TRUE(romeLand->playerBlink);
    EXPECT_FALSE(athensLand->playerBlink);
    EXPECT_EQ(romeLand->GetColor(), rome->blinkColor);

    msc.buttons = false;
    gdc->BattleBlinkOff();
    refresh();
    EXPECT_EQ(athensLand->GetColor(), (te::Color{0, 0, 1, 0.8f}));
    EXPECT_EQ(romeLand->GetColor(), (te::Color{1, 0, 0, 0.8f}));

    // In the running scene the refresh happens by itself.
    athens->battleBlinking = true;
    h.Seconds(0.1);
    EXPECT_NE(athensLand->GetColor(), (te::Color{0, 0, 1, 0.8f}));
}

TEST_F(ORCSceneTest, TerritoryFollowsItsYearsOnTheNextFixedStep) {
    auto* orc = AddORC(REGION_ID::IBERIA_WEST, GOD::ATHENS, 0, 10);
    StartScene();
    orc->toYear = 99;
    orc->fromYear = -500;
    h.Seconds(0.05);
    // From -500 to 99 there are 600 rows, so the scale is 60 and the centre lies half of 6.0 below
    // the top of the table, at -3.0. occupiedYears is again one less, 599.
    EXPECT_NEAR(orc->node()->localScale.y, 60.0f, 1e-4);
    EXPECT_NEAR(orc->node()->localPosition.y, -3.0f, 1e-4);
    EXPECT_EQ(orc->occupiedYears, 599);
}

// The model reads territory from its years, at once and the same with or without a screen: the
// node is only the picture of it, following on the next fixed step where there is a screen and
// never stepped where there is none.
class ORCScreenlessTest : public ORCSceneTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        // Set before the base class builds the table, so that the whole world is made under this
        // setting.
        h.runtime.hasScreen = GetParam();
        ORCSceneTest::SetUp();
    }
};

TEST_P(ORCScreenlessTest, TheModelReadsTerritoryFromItsYearsWithAScreenOrWithout) {
    const bool screen = GetParam();
    auto* west = AddORC(REGION_ID::IBERIA_WEST, GOD::ATHENS, 0, 10);
    auto* east = AddORC(REGION_ID::GREECE, GOD::ATHENS, 100, 110);
    auto* strip = AddORC(REGION_ID::GREECE, GOD::NONE, 300, 320, Kind::Choose);
    StartScene();
    // Kept from before the years change: without a screen the node must still be here at the end.
    const te::Vec3 westNode = west->node()->localPosition;
    const te::Vec2 eastAt = east->TablePosition();

    west->fromYear = -500;
    west->toYear = 99;
    // Read in the same frame as the write, before any fixed step.
    EXPECT_NEAR(west->TablePosition().x, westNode.x, 1e-6);
    EXPECT_NEAR(west->TablePosition().y, -3.0f, 1e-4);
    const te::Vec2 centre = athens->GetCenterPos();
    // The plain mean of the two rectangle centres, not weighted by size: 600 rows in the west
    // count as much as 11 in the east.
    EXPECT_NEAR(centre.x, (westNode.x + eastAt.x) / 2, 1e-5);
    EXPECT_NEAR(centre.y, (-3.0f + eastAt.y) / 2, 1e-5);
    // The other kinds stand where whoever made or moved them put them.
    strip->node()->localPosition = {1, 2, 0};
    EXPECT_EQ(strip->TablePosition(), (te::Vec2{1, 2}));

    h.Seconds(0.05);
    // With a screen the node has caught up with the years; without one it has not moved. The god's
    // centre is the same in both runs, as it does not come from the territory nodes.
    EXPECT_NEAR(west->node()->localPosition.y, screen ? -3.0f : westNode.y, 1e-4);
    EXPECT_EQ(athens->GetCenterPos(), centre);
}

// Runs the test for false and true. The function turns the flag into the test's name, which may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Screen, ORCScreenlessTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "WithAScreen" : "WithoutOne";
});

}  // namespace
}  // namespace worldstate
