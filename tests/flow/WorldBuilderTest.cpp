/*
 * Builds the game world in a harness scene from the authored content and checks the result against
 * that content. The fixture loads the content, lets the scene builder fill the shared parts, and
 * runs two frames before a test body starts. One test then looks up columns, gods, items and the
 * created-god slots through the data controller, and the other measures the starting territory on
 * the table.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "game/flow/WorldBuilder.h"
#include "game/gods/GodData.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemList.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"
#include "tests/harness/Harness.h"

namespace worldbuilding {
namespace {

namespace tg = talvenor::game;
namespace te = talvenor::engine;

using tg::COMMAND;
using tg::GOD;

constexpr float kHalfHundredth = 0.005f + 1e-4f;

class WorldBuilderTest : public ::testing::Test {
  protected:
    talvenor::testing::Harness h;
    tg::GameContent content = tg::LoadGameContent(TALVENOR_CONTENT_DIR);
    tg::WorldParts parts;

    void SetUp() override {
        // The parts are filled only when the builder runs, so a test must not read them before the
        // scene is loaded. The lambda holds this, which keeps it tied to the fixture's lifetime.
        h.runtime.RegisterScene("Main",
                                [this](te::Scene& s) { parts = tg::BuildWorld(s, content); });
        h.runtime.LoadScene("Main");
        h.Frames(2);
    }
};

TEST_F(WorldBuilderTest, EveryColumnAndEveryGodValueHasItsObject) {
    tg::GameDataController* gdc = parts.gdc;
    ASSERT_NE(gdc, nullptr);
    EXPECT_EQ(gdc->regionDataArray.size(), 33u);
    for (tg::REGION_ID rid : tg::kRegionIdOrderList) {
        tg::RegionData* rd = gdc->GetRegionDataFromRegionID(rid);
        ASSERT_NE(rd, nullptr) << tg::ToName(rid);
        EXPECT_GT(rd->breadth, 0);
        EXPECT_FALSE(rd->GetRegionNameString().empty());
    }
    // Starts at 1 because 0 is not looked up here as a god.
    for (int32_t v = 1; v < tg::kGodCount; ++v)
        EXPECT_NE(gdc->GetGodData(static_cast<GOD>(v)), nullptr) << v;
    EXPECT_EQ(gdc->ctc, parts.ctc);
    EXPECT_EQ(gdc->itemList, parts.itemList);
    EXPECT_EQ(parts.itemList->itemDataList.size(), content.items.size());

    // The five created-god slots wait dead, in slot order.
    ASSERT_EQ(gdc->newGDList.size(), 5u);
    // The cast ties list position to enum value: index 0 must hold 24 and index 4 must hold 28.
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(gdc->newGDList[i]->god, static_cast<GOD>(24 + i));
        EXPECT_EQ(gdc->newGDList[i]->commandInProgress, COMMAND::DEAD);
    }
    EXPECT_EQ(gdc->GetNextAvailableNewGodData()->god, GOD::NEWGOD_1);
    EXPECT_EQ(gdc->GetGodDataListWithoutNewGod().size(), 26u);
}

TEST_F(WorldBuilderTest, StartingTerritoryLiesOnTheTableAndIsOccupied) {
    tg::GameDataController* gdc = parts.gdc;
    // Columns share one row starting at x = 0, so their summed breadths give the east edge at 0.01
    // a unit: breadths of 30 and 45 would end at 0.75.
    const int32_t width =
        std::accumulate(parts.columns.begin(), parts.columns.end(), 0,
                        [](int32_t sum, const tg::RegionData* rd) { return sum + rd->breadth; });
    size_t expected = 0;
    for (const tg::GodContent& gc : content.gods) expected += gc.territory.size();
    ASSERT_EQ(parts.territory.size(), expected);
    // Without this, content with no territory would pass the loop below unchecked.
    ASSERT_GT(expected, 0u);

    for (tg::OccupiedRegionController* orc : parts.territory) {
        SCOPED_TRACE(orc->label());
        const te::Rect box = *orc->node()->WorldCollider();
        // An odd breadth halves down, so its picture may sit half a hundredth to the west.
        EXPECT_GE(box.center.x - box.size.x / 2, -kHalfHundredth);
        EXPECT_LE(box.center.x + box.size.x / 2, 0.01f * static_cast<float>(width) + 1e-4f);
        EXPECT_LE(box.center.y + box.size.y / 2, 1e-4f);
        EXPECT_GE(box.center.y - box.size.y / 2, -10.01f - 1e-4f);
        EXPECT_NE(orc->godData, nullptr);
        // Drawing order follows the starting year, so a rectangle from year 100 has order 600 and
        // one from year 200 has 700.
        EXPECT_EQ(orc->node()->order, orc->fromYear + 500);
        // Someone holds every year of a starting rectangle.
        for (int32_t y = orc->fromYear; y <= orc->toYear; ++y)
            ASSERT_NE(orc->regionData->GetGodAtYear(y), GOD::NONE) << y;
    }
    // The expected count covers the authored rectangles alone, so the expandable one must stay out
    // of this list.
    EXPECT_EQ(gdc->GetAllNormalORCList().size(), expected);

    // The chosen range waits off the table.
    EXPECT_EQ(parts.ctc->orcExpandable->node()->localPosition, tg::kParkedExpandablePos);
    EXPECT_EQ(parts.ctc->orcExpandable->initialPos, tg::kParkedExpandablePos);
}

}  // namespace
}  // namespace worldbuilding
