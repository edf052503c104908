/*
 * Checks what a god's search brings back. GetAndProcessSearchResult draws in a fixed order:
 * whether to look for an item, which candidate if there are some, whether the fallback succeeds,
 * gold or stone, and for gold a fractional amount. The tests queue exactly those values, so a draw
 * added or moved in the search makes later steps read the wrong number. The last two tests call
 * the item and gold draws directly.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "game/gods/GodCommands.h"
#include "tests/gods/GodWorld.h"

namespace talvenor::game {
namespace {

using testing::GodWorld;
using R = REGION_ID;

// A god holding one column of North China, with intellect 60 (a 50 % fallback chance).
struct SearchWorld {
    SearchWorld() {
        gd = w.AddGod(GOD::HAN);
        w.AddRect(GOD::HAN, R::NORTH_CHINA_CTR, -300, 0);
        gd->intellect = 60;  // t = 50
        gd->gold = 0;
        gd->economy = 100;
    }
    // These items already have an owner and lie in a column the god does not hold, so they raise
    // the owned count without becoming candidates.
    void Own(int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            w.AddItem("owned" + std::to_string(i), ITEM_TYPE::WEAPON, R::JAPAN_EAST, 0, 10,
                      GOD::HAN);
    }
    GodWorld w;
    GodData* gd = nullptr;
};

// The first draw must not exceed a limit that falls with the items owned: 60 for up to three, 30
// for four to ten, 10 from eleven on. The limit itself still counts as a try.
TEST(GodSearch, TheItemSearchIsTriedLessOftenTheMoreTheGodOwns) {
    struct Case {
        int32_t owned, r;
        bool tried;
    };
    const Case cases[] = {
        {0, 60, true},  {3, 60, true},  {3, 61, false}, {4, 30, true},
        {4, 31, false}, {10, 30, true}, {11, 10, true}, {11, 11, false},
    };
    for (const Case& c : cases) {
        SearchWorld t;
        t.Own(c.owned);
        ItemData* sword = t.w.AddItem("Findable", ITEM_TYPE::WEAPON, R::NORTH_CHINA_CTR, -50, 50);
        t.w.h.random.PushInt(c.r);
        // Pushed only when the item search runs. Otherwise the fallback would read this 0, which
        // is below 50, and find something where nothing is expected.
        if (c.tried) t.w.h.random.PushInt(0);  // the candidate index
        t.w.h.random.PushInt(99);              // the fallback finds nothing
        ItemData* found = t.gd->GetAndProcessSearchResult();
        EXPECT_EQ(found, c.tried ? sword : nullptr) << c.owned << " owned, r = " << c.r;
        EXPECT_EQ(sword->ownerGod, c.tried ? GOD::HAN : GOD::NONE);
    }
}

// The fallback succeeds when its draw is below the chance, so with 50 % a 49 finds something and a
// 50 does not. The next draw gives gold below 75 and a stone from 75 up. An r3 of -1 marks rows
// where that draw is never made.
TEST(GodSearch, GoldOrAStoneWhenNoItemIsFound) {
    struct Case {
        int32_t intellect, r2, r3;
        ITEM_TYPE found;  // NONE: nothing
    };
    const Case cases[] = {
        {60, 49, 74, ITEM_TYPE::GOLD},     {60, 50, -1, ITEM_TYPE::NONE},
        {60, 0, 75, ITEM_TYPE::ENH_STONE}, {100, 79, 0, ITEM_TYPE::GOLD},
        {100, 80, -1, ITEM_TYPE::NONE},    {125, 89, 99, ITEM_TYPE::ENH_STONE},
        {125, 90, -1, ITEM_TYPE::NONE},  // the chance stops at 90 %
    };
    for (const Case& c : cases) {
        SearchWorld t;
        t.gd->intellect = c.intellect;
        t.gd->maxIntellect = 125;
        t.w.h.random.PushInt(0);  // an item search, but nothing lies in the territory
        t.w.h.random.PushInt(c.r2);
        if (c.r3 >= 0) t.w.h.random.PushInt(c.r3);
        if (c.found == ITEM_TYPE::GOLD)
            t.w.h.random.PushFloat(static_cast<float>(c.intellect) * 0.5f);
        ItemData* found = t.gd->GetAndProcessSearchResult();
        if (c.found == ITEM_TYPE::NONE) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->itemType, c.found);
        if (c.found == ITEM_TYPE::GOLD) {
            EXPECT_EQ(t.gd->gold, c.intellect / 2);
            // The amount is both added to the god's gold and carried in the durability of the
            // returned item.
            EXPECT_EQ(found->durability, c.intellect / 2);
        } else {
            EXPECT_EQ(t.gd->enhancementStoneAmount, 1);
        }
        // An empty queue confirms that the search made each expected draw. Rows that find nothing
        // have left the loop body before this.
        EXPECT_EQ(t.w.h.random.Pending(), 0u);
    }
}

TEST(GodSearch, StonesStopAtTheirMaximum) {
    SearchWorld t;
    GodData* gd = t.gd;
    auto& w = t.w;
    gd->enhancementStoneAmount = 99;
    // 99 skips the item search, 0 passes the fallback and 80 picks the stone. The stone is still
    // reported as found although the count cannot rise.
    w.h.random.PushInt(99);
    w.h.random.PushInt(0);
    w.h.random.PushInt(80);
    EXPECT_EQ(gd->GetAndProcessSearchResult()->itemType, ITEM_TYPE::ENH_STONE);
    EXPECT_EQ(gd->enhancementStoneAmount, 99);
}

TEST(GodSearchFindings, ItemsLieInTheGodsRectanglesUnownedAndOnce) {
    GodWorld w;
    w.AddGod(GOD::ROMAN_EMP);
    w.AddRect(GOD::ROMAN_EMP, R::ITALY_NORTH, -100, 0);
    w.AddRect(GOD::ROMAN_EMP, R::ITALY_NORTH, 1, 100);
    // This rectangle belongs to another god, so "OtherColumn" does lie in held territory, only not
    // in that of the searching god.
    w.AddRect(GOD::HAN, R::GREECE, -100, 100);
    w.AddItem("Touching", ITEM_TYPE::WEAPON, R::ITALY_NORTH, -200, -100);  // shares year -100
    w.AddItem("Owned", ITEM_TYPE::WEAPON, R::ITALY_NORTH, -50, -40, GOD::ROMAN_EMP);
    // Spans the border between both Italian rectangles but must be listed once, leaving two
    // candidates. "TooLate" begins one year after the second rectangle ends and is left out.
    w.AddItem("InBoth", ITEM_TYPE::BOOK, R::ITALY_NORTH, -10, 10);
    w.AddItem("OtherColumn", ITEM_TYPE::WEAPON, R::GREECE, -50, 50);
    w.AddItem("TooLate", ITEM_TYPE::WEAPON, R::ITALY_NORTH, 101, 200);
    GodData* rome = w.gdc->GetGodData(GOD::ROMAN_EMP);
    // Two candidates; the draw picks among them by index in the order found.
    for (int32_t index : {0, 1}) {
        engine::LogCapture log;
        w.h.random.PushInt(index);
        // DrawFoundItem leaves the item without an owner, so the second pass still finds the same
        // two candidates.
        const ItemData* found = commands::DrawFoundItem(*rome, *w.items);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->name, index == 0 ? "Touching" : "InBoth");
        EXPECT_FALSE(log.Contains("outside"));  // the draw's range was 0..1
    }
    // Nothing left to find: no draw is made and nothing is returned.
    w.items->GetItemData("Touching")->ownerGod = GOD::HAN;
    w.items->GetItemData("InBoth")->ownerGod = GOD::HAN;
    EXPECT_EQ(commands::DrawFoundItem(*rome, *w.items), nullptr);
}

TEST(GodSearchFindings, GoldFoundScalesWithIntellect) {
    GodWorld w;
    GodData* gd = w.AddGod(GOD::ROMAN_EMP);
    gd->intellect = 7;
    gd->bonusIntellect = 3;  // 10 with the bonus: 3 to 8 gold
    for (float draw : {3.0f, 5.99f, 8.0f}) {
        engine::LogCapture log;
        w.h.random.PushFloat(draw);
        // Fractions are dropped: a draw of 5.99 gives 5 gold.
        EXPECT_EQ(commands::DrawFoundGold(*gd, *w.items)->durability, static_cast<int32_t>(draw));
        EXPECT_FALSE(log.Contains("outside"));
    }
    engine::LogCapture log;
    // 8.5 lies above the range of 3 to 8, so it is logged as outside, and the gold found is still
    // 8.
    w.h.random.PushFloat(8.5f);
    EXPECT_EQ(commands::DrawFoundGold(*gd, *w.items)->durability, 8);
    EXPECT_TRUE(log.Contains("outside"));
    EXPECT_EQ(commands::DrawFoundGold(*gd, *w.items)->itemType, ITEM_TYPE::GOLD);
    EXPECT_EQ(w.items->GetEnhancementStoneItemData()->itemType, ITEM_TYPE::ENH_STONE);
}

}  // namespace
}  // namespace talvenor::game
