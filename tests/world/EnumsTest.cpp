/*
 * Pins down the enum layer of the game world: numeric values, lookup by name in both directions,
 * the range of years in the table, and the left-to-right order of the region columns. The name
 * checks walk the entry tables of EnumTraits, while the other tests use hand-written rows or
 * single checks at the edges. The tests share no state and can run in any order.
 */
#include "game/world/Enums.h"

#include <gtest/gtest.h>

namespace talvenor::game {
namespace {

// Values that saved games and file names depend on, including the irregular ones.
TEST(Enums, StoredValuesStayFixed) {
    struct Case {
        // Members of different enum types are cast to int32_t so that one table can hold them and
        // a failure prints plain numbers.
        int32_t actual;
        int32_t expected;
        const char* what;
    };
    // The rows sit at the ends of ranges and beside gaps, because that is where a shift shows. One
    // new god numbered before the slots, for example, would move NEWGOD_1 from 24 to 25 and
    // NORTHER_WEI from 31 to 32.
    const Case cases[] = {
        {static_cast<int32_t>(GOD::WIMAN_JOSEON), 23, "last historical god before the slots"},
        {static_cast<int32_t>(GOD::NEWGOD_1), 24, "first created-god slot"},
        {static_cast<int32_t>(GOD::NEWGOD_5), 28, "last created-god slot"},
        {static_cast<int32_t>(GOD::ZHOU), 29, "historical gods resume after the slots"},
        {static_cast<int32_t>(GOD::NORTHER_WEI), 31, "last god"},
        {static_cast<int32_t>(REGION_ID::EGYPT), 10, "Egypt sits between the Balkans and Anatolia"},
        {static_cast<int32_t>(REGION_ID::JAPAN_EAST), 33, "easternmost column"},
        {static_cast<int32_t>(REGION::PERSIAN_PLATEAU), 33, "last name part"},
        {static_cast<int32_t>(TUTORIAL::CHRN_TABLE), 2, "before the retired value"},
        {static_cast<int32_t>(TUTORIAL::DEVELOP_DONE), 4, "3 is retired, not renumbered"},
        {static_cast<int32_t>(TUTORIAL::BATTLE_OCCUPIED), 15, "last tutorial"},
        {static_cast<int32_t>(COMMAND::DEAD), 13, "dead gods"},
        {static_cast<int32_t>(GRADE::D), 5, "worst grade has the largest value"},
        {static_cast<int32_t>(BGM::HEAVEN), 13, "last track"},
        {static_cast<int32_t>(GAME_MODE::SELECT), 4, "select mode"},
        {static_cast<int32_t>(GODLIST_SORT_KEY::SWORD), 11, "last sort key"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
    // The count is one above the last god, 31 + 1 = 32. The next check ties the entry table to it,
    // so a new god has to change both.
    EXPECT_EQ(kGodCount, 32);
    EXPECT_EQ(EnumTraits<GOD>::entries.size(), static_cast<size_t>(kGodCount));
    EXPECT_EQ(EnumTraits<REGION_ID>::entries.size(), static_cast<size_t>(kRegionColumnCount + 1));
}

template <typename E>
void ExpectEveryMemberRoundTrips() {
    for (const auto& e : EnumTraits<E>::entries) {
        // Both directions are needed: two entries with the same value would fail here for one of
        // them, and two entries with the same name would fail in the lookup below.
        EXPECT_EQ(ToName(e.value), e.name) << EnumTypeName<E>();
        EXPECT_EQ(EnumFromName<E>(e.name), e.value) << EnumTypeName<E>() << "::" << e.name;
    }
}

// An enum is covered through its own line here, so a new one has to be added by hand.
TEST(Enums, EveryMemberNameRoundTrips) {
    ExpectEveryMemberRoundTrips<GAME_MODE>();
    ExpectEveryMemberRoundTrips<GAME_LEVEL>();
    ExpectEveryMemberRoundTrips<COMMAND>();
    ExpectEveryMemberRoundTrips<REGION_ID>();
    ExpectEveryMemberRoundTrips<REGION>();
    ExpectEveryMemberRoundTrips<GOD>();
    ExpectEveryMemberRoundTrips<GOD_TITLE>();
    ExpectEveryMemberRoundTrips<PARAMETER>();
    ExpectEveryMemberRoundTrips<ITEM_TYPE>();
    ExpectEveryMemberRoundTrips<GRADE>();
    ExpectEveryMemberRoundTrips<SPECIAL_ATTACK>();
    ExpectEveryMemberRoundTrips<BATTLE_END_TYPE>();
    ExpectEveryMemberRoundTrips<NUMBER_EFFECT>();
    ExpectEveryMemberRoundTrips<BGM>();
    ExpectEveryMemberRoundTrips<TUTORIAL>();
    ExpectEveryMemberRoundTrips<DATA_MODE>();
    ExpectEveryMemberRoundTrips<GODLIST_SORT_KEY>();
    ExpectEveryMemberRoundTrips<ITEM_LIST_SORT_KEY>();
    ExpectEveryMemberRoundTrips<SCROLL_MODE>();
    ExpectEveryMemberRoundTrips<SETTING_PARAMETER>();
    ExpectEveryMemberRoundTrips<COMMAND_BUTTON_MOVE>();
    ExpectEveryMemberRoundTrips<TUTORIAL_POS>();
    ExpectEveryMemberRoundTrips<BOUNDARY_TYPE>();
    ExpectEveryMemberRoundTrips<MSG_BOX_POS>();
}

TEST(Enums, NamesAreExactAndUnknownsAreReported) {
    EXPECT_EQ(GodFromName("ROMAN_EMP"), GOD::ROMAN_EMP);
    EXPECT_EQ(ToName(GOD::ROMAN_EMP), "ROMAN_EMP");
    EXPECT_EQ(ToName(GOD::NORTHER_WEI), "NORTHER_WEI");
    EXPECT_EQ(GodFromName("NORTHERN_WEI"), std::nullopt);  // the stored spelling lacks an N
    // Lookup is case-sensitive, so a lower-case spelling gives nullopt and not the nearest member.
    EXPECT_EQ(GodFromName("roman_emp"), std::nullopt);
    EXPECT_EQ(GodFromName(""), std::nullopt);
    // The same name exists in both region enums, so the caller picks the lookup that fits the type
    // it needs.
    EXPECT_EQ(RegionIdFromName("EGYPT"), REGION_ID::EGYPT);
    EXPECT_EQ(RegionFromName("EGYPT"), REGION::EGYPT);
    // Number text works one way: ToName prints 3 for a value without a member, but that text does
    // not read back as a TUTORIAL.
    EXPECT_EQ(TutorialFromName("3"), std::nullopt);
    // A value without a member still gives a distinct, readable name.
    EXPECT_EQ(ToName(static_cast<TUTORIAL>(3)), "3");
    EXPECT_EQ(ToName(static_cast<GOD>(40)), "40");
    EXPECT_FALSE(IsDefined(static_cast<TUTORIAL>(3)));
    EXPECT_TRUE(IsDefined(TUTORIAL::DEVELOP_DONE));
}

TEST(Enums, YearsCoverTheTableWithYearZeroAsARow) {
    EXPECT_EQ(kYearCount, 1001);
    // The checked points fit index = year + 500, which gives 500 + 1 + 500 = 1001 rows with year
    // zero included.
    EXPECT_EQ(YearToIndex(-500), 0);
    EXPECT_EQ(YearToIndex(0), 500);
    EXPECT_EQ(YearToIndex(500), 1000);
    EXPECT_EQ(IndexToYear(YearToIndex(-1)), -1);
    EXPECT_TRUE(IsYearInTable(-500));
    EXPECT_TRUE(IsYearInTable(0));
    EXPECT_TRUE(IsYearInTable(500));
    // Both ends belong to the table; the first years outside are -501 and 501.
    EXPECT_FALSE(IsYearInTable(-501));
    EXPECT_FALSE(IsYearInTable(501));
}

TEST(Enums, NeighboursFollowTheColumnOrder) {
    struct Case {
        REGION_ID rid;
        REGION_ID left;
        REGION_ID right;
    };
    // The outermost columns have NONE on their open side, and NONE itself has NONE on both sides,
    // so a walk past the end stays there.
    const Case cases[] = {
        {REGION_ID::NORTH_AFRICA_COAST, REGION_ID::NONE, REGION_ID::IBERIA_WEST},
        {REGION_ID::EGYPT, REGION_ID::MACEDONIA, REGION_ID::ANATOLIA_WEST},
        {REGION_ID::EAST_INDIA_EAST, REGION_ID::EAST_INDIA_WEST, REGION_ID::SOUTH_CHINA_WEST},
        {REGION_ID::MANCHURIA, REGION_ID::NORTH_CHINA_EAST, REGION_ID::KOREA_NORTH},
        {REGION_ID::JAPAN_EAST, REGION_ID::JAPAN_WEST, REGION_ID::NONE},
        {REGION_ID::NONE, REGION_ID::NONE, REGION_ID::NONE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetRegionIDInLeft(c.rid), c.left) << ToName(c.rid);
        EXPECT_EQ(GetRegionIDInRight(c.rid), c.right) << ToName(c.rid);
    }
    EXPECT_EQ(kRegionIdOrderList.front(), REGION_ID::NORTH_AFRICA_COAST);
    EXPECT_EQ(kRegionIdOrderList.back(), REGION_ID::JAPAN_EAST);
}

TEST(Enums, AdjacencyIsSymmetricAndOnlyBetweenNeighbours) {
    EXPECT_TRUE(AreAdjacentRegions(REGION_ID::EGYPT, REGION_ID::MACEDONIA));
    EXPECT_TRUE(AreAdjacentRegions(REGION_ID::MACEDONIA, REGION_ID::EGYPT));
    EXPECT_TRUE(AreAdjacentRegions(REGION_ID::MANCHURIA, REGION_ID::KOREA_NORTH));
    EXPECT_FALSE(AreAdjacentRegions(REGION_ID::EGYPT, REGION_ID::EGYPT));
    // The column right of EGYPT is ANATOLIA_WEST, so ANATOLIA_EAST is not a direct neighbour. The
    // next line shows that the two ends do not wrap around.
    EXPECT_FALSE(AreAdjacentRegions(REGION_ID::EGYPT, REGION_ID::ANATOLIA_EAST));
    EXPECT_FALSE(AreAdjacentRegions(REGION_ID::NORTH_AFRICA_COAST, REGION_ID::JAPAN_EAST));
    // NONE never counts as adjacent here, even though it is what the left-neighbour lookup returns
    // for this column.
    EXPECT_FALSE(AreAdjacentRegions(REGION_ID::NORTH_AFRICA_COAST, REGION_ID::NONE));
}

TEST(Enums, CreatedGodSlotsAreTheFiveMiddleValues) {
    // The slots are 24 to 28, so 23 and 29 are the closest values that must be refused.
    EXPECT_FALSE(IsCreatedGodSlot(GOD::WIMAN_JOSEON));
    EXPECT_TRUE(IsCreatedGodSlot(GOD::NEWGOD_1));
    EXPECT_TRUE(IsCreatedGodSlot(GOD::NEWGOD_5));
    EXPECT_FALSE(IsCreatedGodSlot(GOD::ZHOU));
    EXPECT_FALSE(IsCreatedGodSlot(GOD::NONE));
}

}  // namespace
}  // namespace talvenor::game
