#include <gtest/gtest.h>

#include <vector>

#include "game/persistence/ItemRecord.h"
#include "game/persistence/SavedGameIO.h"
#include "game/world/ItemData.h"

namespace talvenor::game {
namespace {

// The stored layout of an item is the record's: ten entries in this order, and a list of nine
// from before proficiency existed keeps the running value.
TEST(ItemRecordList, LayoutAndListsFromBeforeProficiency) {
    ItemData a;
    a.durability = 2;
    a.maxDurability = 9;
    a.offense = GRADE::S;
    a.defense = GRADE::C;
    a.trick = GRADE::D;
    a.fromYear = -120;
    a.toYear = 40;
    a.originRegionID = REGION_ID::EGYPT;
    a.ownerGod = GOD::PTOLEMAIC;
    a.proficiency = 321;
    const std::vector<int32_t> saved = SavedGameIO::RecordOf(a).ToList();
    EXPECT_EQ(saved, (std::vector<int32_t>{2, 9, 1, 4, 5, -120, 40, 10, 8, 321}));

    auto load = [](ItemData& item, const std::vector<int32_t>& list) {
        ItemRecord r = SavedGameIO::RecordOf(item);
        r.ReadList(list, "item");
        SavedGameIO::Apply(r, item);
    };
    ItemData b;
    b.proficiency = 77;
    load(b, std::vector<int32_t>(saved.begin(), saved.begin() + 9));
    EXPECT_EQ(b.proficiency, 77);
    EXPECT_EQ(b.ownerGod, GOD::PTOLEMAIC);
    EXPECT_EQ(b.originRegionID, REGION_ID::EGYPT);
    load(b, saved);
    EXPECT_EQ(b.proficiency, 321);
    EXPECT_EQ(SavedGameIO::RecordOf(b).ToList(), saved);
}

}  // namespace
}  // namespace talvenor::game
