/*
 * Tests the chronology table, where each region column holds one owning god for every year from
 * -500 to 500. Rectangles with a year range are the source; the table controller rebuilds the
 * yearly owners from them, and the columns answer queries from that result. The other tests cover
 * how far a god can colonize, how a tapped year becomes a chosen range, how column names are put
 * together, and how temporary rectangles are removed. Table tests add their rectangles first and
 * then call StartScene, after which changes to a rectangle count only once the controller
 * refreshes.
 */
#include <gtest/gtest.h>

#include "game/world/RegionByYearData.h"
#include "game/world/SlidingButton.h"
#include "tests/world/WorldFixture.h"

namespace worldstate {
namespace {

using tg::GOD;
using tg::REGION;
using tg::REGION_ID;

constexpr te::Color kRed{1, 0, 0, 1};
constexpr te::Color kBlue{0, 0, 1, 1};

// --- Colonizable years ----------------------------------------------------------------------

TEST(ColonizableYears, SinglePrecisionProductFirstThenTheColumnShare) {
    struct Case {
        int32_t gold, offense, breadth, years;
    };
    // Gold counts against 125 and breadth against 25, and the fraction is dropped. 250 gold,
    // offense 100 and breadth 50 give 2 * 100 * 25/50 = 100; one gold with offense 1 gives 0.008,
    // so 0 years.
    const Case cases[] = {
        // 0.8 * 87 = 69.6, times 25/30 lands just below 58 in single precision.
        {100, 87, 30, 57},   {125, 60, 25, 60}, {125, 125, 25, 125},
        {250, 100, 50, 100}, {1, 1, 25, 0},     {0, 125, 25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.gold << " gold, offense " << c.offense << ", breadth " << c.breadth);
        EXPECT_EQ(tg::YearsColonizable(static_cast<float>(c.gold) / 125.0f, c.offense, c.breadth),
                  c.years);
    }
    // The other order of the same factors rounds to 58: the order is part of the rule.
    const float ratio = 100.0f / 125.0f;
    EXPECT_EQ(static_cast<int32_t>(ratio * (87.0f * (25.0f / 30.0f))), 58);
}

class ChronologyTableTest : public WorldFixture {
  protected:
    tg::GodData* athens = nullptr;
    tg::GodData* rome = nullptr;

    // Does not start the scene: each test first adds the rectangles that the initial occupancy is
    // to be built from.
    void SetUp() override {
        BuildTable();
        athens = AddGod(GOD::ATHENS, kBlue);
        rome = AddGod(GOD::ROMAN_EMP, kRed);
        gdc->playerGod = GOD::ROMAN_EMP;
    }
};

// Offense is the base plus the bonus: 80 + 7 = 87. With 100 gold and breadth 30 this is the first
// case of the table above, so 57 years.
TEST_F(ChronologyTableTest, ColumnReachUsesTheGodsGoldAndOffenseWithBonus) {
    StartScene();
    rome->goldToConsumeInThisCommand = 100;
    rome->chronicalBattleOffense = 80;
    rome->bonusChronicalBattleOffense = 7;
    tg::RegionData column;
    column.breadth = 30;
    EXPECT_EQ(rome->GetYearsColonizable(column), 57);
}

// --- Occupancy ------------------------------------------------------------------------------

TEST_F(ChronologyTableTest, OccupancyIsRebuiltFromTerritoryAndColonizationsInProgress) {
    AddORC(REGION_ID::GREECE, GOD::ATHENS, -500, -1);
    // The ranges overlap in the years -10 to -1. Both ends of a range belong to it, so Athens
    // keeps -11 and Rome starts at -10.
    AddORC(REGION_ID::GREECE, GOD::ROMAN_EMP, -10, 500);  // made later: wins the overlap
    AddORC(REGION_ID::EGYPT, GOD::ROMAN_EMP, 100, 200, Kind::Expanding);
    AddORC(REGION_ID::EGYPT, GOD::ATHENS, 300, 400, Kind::Choose);
    AddORC(REGION_ID::EGYPT, GOD::ATHENS, 450, 460, Kind::BattleField);
    auto* leaving = AddORC(REGION_ID::EGYPT, GOD::ATHENS, 0, 50);
    // Starting the scene already builds the occupancy, so the columns can be read without a
    // refresh.
    StartScene();

    tg::RegionData* greece = Column(REGION_ID::GREECE);
    EXPECT_EQ(greece->GetGodAtYear(-500), GOD::ATHENS);
    EXPECT_EQ(greece->GetGodAtYear(-11), GOD::ATHENS);
    EXPECT_EQ(greece->GetGodAtYear(-10), GOD::ROMAN_EMP);
    EXPECT_EQ(greece->GetGodAtYear(500), GOD::ROMAN_EMP);
    EXPECT_TRUE(greece->isAllOccupied);

    // Only the colonization in progress counts besides territory; strips and fields do not.
    tg::RegionData* egypt = Column(REGION_ID::EGYPT);
    EXPECT_EQ(egypt->GetGodAtYear(99), GOD::NONE);
    EXPECT_EQ(egypt->GetGodAtYear(100), GOD::ROMAN_EMP);
    EXPECT_EQ(egypt->GetGodAtYear(200), GOD::ROMAN_EMP);
    EXPECT_EQ(egypt->GetGodAtYear(350), GOD::NONE);
    EXPECT_EQ(egypt->GetGodAtYear(455), GOD::NONE);
    EXPECT_EQ(egypt->GetGodAtYear(25), GOD::ATHENS);
    EXPECT_FALSE(egypt->isAllOccupied);

    // A rectangle being removed stops counting at the next refresh.
    leaving->destroying = true;
    ctc->UpdateOccupyingGodByYear();
    EXPECT_EQ(egypt->GetGodAtYear(25), GOD::NONE);
    EXPECT_FALSE(ctc->allRegionsOccupied);

    // Outside the table there is nobody, and nothing can be written.
    EXPECT_EQ(greece->GetGodAtYear(501), GOD::NONE);
    // One year before the first row. Without a range check the write could land outside the
    // column's storage or in a neighbouring year.
    greece->SetGodAtYear(-501, GOD::HAN);
    EXPECT_EQ(greece->GetGodAtYear(-500), GOD::ATHENS);
}

TEST_F(ChronologyTableTest, ColumnWhoseOnlyRectangleIsBeingColonizedIsOccupiedThere) {
    // A column without any finished territory: the colonization in progress alone must fill all
    // 1001 years.
    AddORC(REGION_ID::KOREA_SOUTH, GOD::ATHENS, -500, 500, Kind::Expanding);
    StartScene();
    EXPECT_TRUE(Column(REGION_ID::KOREA_SOUTH)->isAllOccupied);
    EXPECT_EQ(Column(REGION_ID::KOREA_SOUTH)->GetGodAtYear(0), GOD::ATHENS);
}

TEST_F(ChronologyTableTest, WholeTableIsOccupiedOnlyWhenEveryColumnIsFull) {
    for (tg::REGION_ID rid : tg::kRegionIdOrderList) {
        AddORC(rid, GOD::ATHENS, -500, 0);
        if (rid != REGION_ID::JAPAN_EAST) AddORC(rid, GOD::ROMAN_EMP, 1, 500);
    }
    // Leaves exactly one free cell in the whole table, year 1 of the last column. That is enough
    // to keep allRegionsOccupied false.
    auto* lastGap = AddORC(REGION_ID::JAPAN_EAST, GOD::ROMAN_EMP, 2, 500);
    StartScene();
    ctc->UpdateOccupyingGodByYear();
    EXPECT_FALSE(ctc->allRegionsOccupied);
    EXPECT_EQ(Column(REGION_ID::JAPAN_EAST)->GetGodAtYear(1), GOD::NONE);

    // Closes the gap by editing the rectangle in place; the flag follows only after the refresh.
    lastGap->fromYear = 1;
    ctc->UpdateOccupyingGodByYear();
    EXPECT_TRUE(ctc->allRegionsOccupied);
}

// --- Names ----------------------------------------------------------------------------------

TEST(ColumnNames, PartsJoinPerLanguageAndAbsentPartsDropTheirSeparators) {
    struct Case {
        REGION l, m, s;
        const char* jpn;
        const char* eng;
    };
    // The two languages order the parts in opposite ways: Japanese goes from the large area to the
    // small part, English starts with the small part and ends with the large area.
    const Case cases[] = {
        {REGION::EUROPE, REGION::IBERIA, REGION::WEST, "ヨーロッパのイベリア半島西部",
         "Western Iberia Peninsula, Europe"},
        {REGION::EGYPT, REGION::NONE, REGION::NONE, "エジプト", "Egypt"},
        {REGION::EGYPT, REGION::NONE, REGION::NORTH, "エジプト北部", "Northern Egypt"},
        {REGION::JAPAN, REGION::NONE, REGION::BANDO, "日本列島の坂東", "East Japanese Islands"},
        {REGION::NONE, REGION::PERSIAN_PLATEAU, REGION::NONE, "ペルシャ高原", "Persian Plateau, "},
    };
    talvenor::testing::Harness h;
    h.runtime.RegisterScene("Main", [](te::Scene&) {});
    h.runtime.LoadScene("Main");
    auto* gdc = h.scene().AddBehaviour<tg::GameDataController>(h.scene().CreateNode("GDC"));
    for (const Case& c : cases) {
        auto* rd = h.scene().AddBehaviour<tg::RegionData>(h.scene().CreateNode("Column"));
        // Linked by hand, because no frame runs in this test and the column would have no language
        // flag to read.
        rd->gdc = gdc;
        rd->regionL = c.l;
        rd->regionM = c.m;
        rd->regionS = c.s;
        // The same column is read under both settings, so the name has to be built on each call
        // and not kept from the first one.
        gdc->inJapanese = true;
        EXPECT_EQ(rd->GetRegionNameString(), c.jpn);
        gdc->inJapanese = false;
        EXPECT_EQ(rd->GetRegionNameString(), c.eng);
    }
}

TEST(ColumnNames, LongNameListsTheSmallPartFirst) {
    // The long name needs neither a scene nor game data, so a column on its own is enough.
    tg::RegionData rd;
    rd.regionID = REGION_ID::IBERIA_WEST;
    rd.regionL = REGION::EUROPE;
    rd.regionM = REGION::IBERIA;
    rd.regionS = REGION::WEST;
    rd.UpdateLongName();
    EXPECT_EQ(rd.longName, "RegionIBERIA_WEST-Western-Iberia Peninsula-Europe");
    rd.regionM = REGION::NONE;
    // longName is a stored text: after a part changes it stays as it was until UpdateLongName runs
    // again.
    rd.UpdateLongName();
    EXPECT_EQ(rd.longName, "RegionIBERIA_WEST-Western-Europe");
}

// --- Chosen range ---------------------------------------------------------------------------

struct FakeButton : tg::SlidingButton {
    // Counts calls to Show, so the test can tell how often the confirm button was asked to appear.
    int shows = 0;
    void Show() override {
        ++shows;
        // Sets the state at once, without any sliding, so the button needs no node or frames.
        showing = true;
    }
    void Hide() override { showing = false; }
};

// One tap on a strip and the range expected from it. With fixed set, the tap places a newly
// created god and not an expansion.
struct RangeCase {
    int32_t stripFrom, stripTo, tapped;
    bool fixed;
    int32_t from, to;
};

TEST_F(ChronologyTableTest, ChosenRangeIsCentredOnTheTapAndClampedUnevenly) {
    // Rome reaches 60 years in a column of breadth 25: 125 gold, offense 60.
    auto* strip = AddORC(REGION_ID::ITALY_NORTH, GOD::NONE, 100, 300, Kind::Choose);
    // Its 41 rows are fewer than the reach, so the range is cut at both ends.
    auto* shortStrip = AddORC(REGION_ID::ITALY_NORTH, GOD::NONE, 100, 140, Kind::Choose);
    StartScene();
    rome->goldToConsumeInThisCommand = 125;
    rome->chronicalBattleOffense = 60;
    // The table controller keeps only a pointer to this local object, so it has to be set before
    // the first range is shown.
    FakeButton fixButton;
    ctc->fixColonizeRegionButtonCtr = &fixButton;
    tg::OccupiedRegionController* range = ctc->orcExpandable;
    ASSERT_EQ(range->occupingGod, GOD::ROMAN_EMP);

    // Half the reach goes to each side: 200 - 30 = 170 and 200 + 30 = 230, or 61 rows. Pushed
    // against the top it becomes 100 to 161, 62 rows; against the bottom 241 to 300, 60 rows. For
    // 75 years the half is 37, giving 163 to 237. The uneven results are part of the rule, so keep
    // them when changing the clamping.
    const RangeCase cases[] = {
        {100, 300, 200, false, 170, 230},
        {100, 300, 110, false, 100, 161},  // over the top: one year longer
        {100, 300, 290, false, 241, 300},  // over the bottom: one year shorter
        {100, 140, 120, false, 100, 140},  // strip shorter than the reach
        {100, 300, 200, true, 163, 237},   // a created god's fixed 75 years
        {100, 300, 100, true, 100, 175},
    };
    int expectedShows = 0;
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "[" << c.stripFrom << ", " << c.stripTo << "] tap "
                                          << c.tapped << (c.fixed ? " fixed" : ""));
        const auto& s = c.stripTo == 140 ? *shortStrip : *strip;
        // A new capture for each case, so a message from an earlier tap cannot satisfy the checks.
        te::LogCapture log;
        if (c.fixed) {
            ctc->ShowCreatedNewGodRegion(s, c.tapped);
        } else {
            ctc->ShowExpandableRegion(s, c.tapped);
            // Only expansions show the confirm button; placing a created god must leave the count
            // unchanged.
            ++expectedShows;
        }
        EXPECT_EQ(range->fromYear, c.from);
        EXPECT_EQ(range->toYear, c.to);
        EXPECT_EQ(range->occupiedRegionID, REGION_ID::ITALY_NORTH);
        EXPECT_TRUE(
            log.Contains(fmt::format("Touched Choose Object: {} at year {}", s.label(), c.tapped)));
        EXPECT_TRUE(log.Contains(fmt::format("Colonize from {} to {}", c.from, c.to)));
        // Placed on the table: its box covers exactly the chosen rows.
        EXPECT_NEAR(range->node()->localScale.y, static_cast<float>(c.to - c.from + 1) / 10, 1e-4);
        // Centre plus half the height is the top edge, which must lie on the first chosen row: for
        // year 170 that is -0.01 * 670 = -6.7.
        EXPECT_NEAR(range->node()->localPosition.y + range->node()->localScale.y * 0.05f,
                    -0.01f * static_cast<float>(c.from + 500), 1e-4);
    }
    EXPECT_EQ(fixButton.shows, expectedShows);

    // A player chosen after the scene started owns the range from its next placement on.
    athens->goldToConsumeInThisCommand = 125;
    athens->chronicalBattleOffense = 20;
    gdc->playerGod = GOD::ATHENS;
    ctc->ShowExpandableRegion(*strip, 200);
    EXPECT_EQ(range->occupingGod, GOD::ATHENS);
    EXPECT_EQ(range->fromYear, 190);
    EXPECT_EQ(range->toYear, 210);
    // The range takes the new owner's blue but with an alpha of 0.8.
    EXPECT_EQ(range->original_color, (te::Color{0, 0, 1, 0.8f}));

    te::LogCapture log;
    // Puts the range back to its parked state. The column link is cleared along with the position,
    // so the range no longer refers to the column it was last placed in.
    range->Expandable_BacktoInitial();
    EXPECT_EQ(range->node()->localPosition, kParkedPos);
    EXPECT_EQ(range->occupiedRegionID, REGION_ID::NONE);
    EXPECT_EQ(range->regionData, nullptr);
    EXPECT_TRUE(log.Contains("Hiding to "));
}

// --- Lists and removal ----------------------------------------------------------------------

TEST_F(ChronologyTableTest, TemporaryRectanglesAreMarkedAndRemovedAtFrameEnd) {
    auto* land = AddORC(REGION_ID::GREECE, GOD::ATHENS, 0, 10);
    auto* strip = AddORC(REGION_ID::GREECE, GOD::NONE, 20, 30, Kind::Choose);
    auto* field = AddORC(REGION_ID::GREECE, GOD::ATHENS, 0, 10, Kind::BattleField);
    auto* growing = AddORC(REGION_ID::EGYPT, GOD::ROMAN_EMP, 0, 10, Kind::Expanding);
    StartScene();

    using List = std::vector<tg::OccupiedRegionController*>;
    EXPECT_EQ(ctc->GetAllExpandingORCList(), List{growing});
    // The battlefield also belongs to Athens but is left out: this list holds territory only.
    EXPECT_EQ(ctc->GetORCList(GOD::ATHENS), List{land});

    ctc->DestroyAllORToChooseFrom();
    ctc->DestroyAllBattleFieldORC();
    ctc->DestroyAllExpandingORs();
    // The marks are set at once, while the nodes go away only with the next frame; until then code
    // must check destroying.
    EXPECT_TRUE(strip->destroying && field->destroying && growing->destroying);
    // The list skips marked rectangles, so it is empty even though the node still exists.
    EXPECT_TRUE(ctc->GetAllExpandingORCList().empty());
    // The parked chosen range lives among the strips but is not one.
    EXPECT_FALSE(ctc->orcExpandable->destroying);

    h.Frames(1);
    // Compares the order too: the parked range comes before the one piece of land that is left.
    EXPECT_EQ(scene().FindBehaviours<tg::OccupiedRegionController>(),
              (List{ctc->orcExpandable, land}));
}

TEST(RegionByYearDataTest, NewRecordLiesOutsideTheTable) {
    tg::RegionByYearData cell;
    // The default year lies far outside -500 to 500, so a record that was never filled in cannot
    // pass for a real row.
    EXPECT_EQ(cell.year, -1000);
    EXPECT_FALSE(tg::IsYearInTable(cell.year));
    EXPECT_EQ(cell.rid, REGION_ID::NONE);
    EXPECT_EQ(cell.god, GOD::NONE);
}

}  // namespace
}  // namespace worldstate
