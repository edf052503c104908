/*
 * Checks the item rules, from the grade tables to the choice of the next weapon. Tests that depend
 * on language, game level or owners use a GodWorld, whose gdc holds the settings the items read
 * when called. The recovery tests start a scene and drive frames of chosen length, so banked
 * seconds can be compared exactly. The equip test relies on the order in which items were added
 * and random numbers were queued.
 */
#include <gtest/gtest.h>

#include "game/world/ContentLoader.h"
#include "tests/gods/GodWorld.h"

namespace talvenor::game {
namespace {

using testing::GodWorld;
using R = REGION_ID;

TEST(ItemGrades, TableOfIntsFactorsCostsAndNextGrades) {
    struct Case {
        GRADE grade;
        int32_t gradeInt;
        float factor;
        // The price of one step up from this grade, so D costs 50 to become C. S has no step left
        // and gives -1 while NONE gives 0, which keeps the two ends apart.
        int32_t gold;
        GRADE next;
    };
    const Case cases[] = {
        {GRADE::S, 5, 1.7f, -1, GRADE::NONE},
        {GRADE::A, 4, 1.5f, 300, GRADE::S},
        {GRADE::B, 3, 1.35f, 200, GRADE::A},
        {GRADE::C, 2, 1.2f, 100, GRADE::B},
        {GRADE::D, 1, 1.1f, 50, GRADE::C},
        {GRADE::NONE, 0, 1.0f, 0, GRADE::NONE},
        {static_cast<GRADE>(9), 0, 1.0f, 0, GRADE::NONE},
    };
    // The last row casts a bare number to GRADE: a value without a row of its own must come out
    // like NONE.
    for (const Case& c : cases) {
        EXPECT_EQ(ItemData::GetGradeInt(c.grade), c.gradeInt);
        EXPECT_FLOAT_EQ(ItemData::GetGradeFactor(c.grade), c.factor);
        EXPECT_EQ(ItemData::GetGoldNeededToEnhance(c.grade), c.gold);
        EXPECT_EQ(ItemData::GetNextHighGrade(c.grade), c.next);
    }
}

TEST(ItemGrades, PercentBonusesTruncateInSinglePrecision) {
    // In double, (1.2 - 1) × 100 is 19.999…; the factors are floats and give whole percents.
    struct Case {
        GRADE grade;
        int32_t percent;
    };
    for (const Case c : {Case{GRADE::S, 70}, Case{GRADE::A, 50}, Case{GRADE::B, 35},
                         Case{GRADE::C, 20}, Case{GRADE::D, 10}}) {
        // The cast drops the fraction, so a product just below the whole number would lose a full
        // percent: 19.999 would become 19. The int literals 1 and 100 convert to float and keep
        // the arithmetic in single precision.
        EXPECT_EQ(static_cast<int32_t>((ItemData::GetGradeFactor(c.grade) - 1) * 100), c.percent);
    }
}

TEST(ItemData, FreshRecordAndTotals) {
    ItemData item;
    EXPECT_EQ(item.durability, 5);
    EXPECT_EQ(item.maxDurability, 5);
    EXPECT_EQ(item.offense, GRADE::B);
    EXPECT_EQ(item.fromYear, -1000);
    // The sum of three grade numbers. B is worth 3, so offense brings 3 of the 9; after the
    // changes below it is S 5 + D 1 + NONE 0 = 6.
    EXPECT_EQ(item.GetTotalGradeInt(), 9);
    item.offense = GRADE::S;
    item.defense = GRADE::D;
    item.trick = GRADE::NONE;
    EXPECT_EQ(item.GetTotalGradeInt(), 6);
    item.fromYear = -10;
    item.toYear = 10;
    EXPECT_TRUE(item.ContainsYear(-10));
    EXPECT_TRUE(item.ContainsYear(10));
    EXPECT_FALSE(item.ContainsYear(11));
}

TEST(ItemData, SpecialAttackTextsAndWeights) {
    GodWorld w;
    ItemData* item = w.AddItem("Gladius", ITEM_TYPE::WEAPON, R::ITALY_NORTH, 0, 10);
    struct Case {
        SPECIAL_ATTACK s;
        const char *shortEN, *longEN, *jp;
        int32_t weight;
    };
    const Case cases[] = {
        {SPECIAL_ATTACK::CONT_ATTACK, "SCV", "Successive", "連続", 5},
        {SPECIAL_ATTACK::COUNTER, "CNT", "Counter", "反撃", 4},
        {SPECIAL_ATTACK::PARALYZE, "PRZ", "Paralyze", "マヒ", 3},
        {SPECIAL_ATTACK::ABSORB, "ABS", "Absorb", "吸収", 2},
        {SPECIAL_ATTACK::NONE, "-", "-", "-", 0},
    };
    for (const Case& c : cases) {
        item->specialAttack = c.s;
        // The texts follow this flag at the moment of the call, so the same item answers in both
        // languages. Japanese has one text for both the short and the long form.
        w.gdc->inJapanese = false;
        EXPECT_EQ(item->GetSpecialAttackStringShort(), c.shortEN);
        EXPECT_EQ(item->GetSpecialAttackStringLong(), c.longEN);
        EXPECT_EQ(item->GetSpecialAttackInt(), c.weight);
        w.gdc->inJapanese = true;
        EXPECT_EQ(item->GetSpecialAttackStringShort(), c.jp);
        EXPECT_EQ(item->GetSpecialAttackStringLong(), c.jp);
    }
    EXPECT_EQ(item->GetName(), "Gladius剣");
    w.gdc->inJapanese = false;
    EXPECT_EQ(item->GetName(), "Gladius");
}

TEST(ItemData, ProficiencyScalesWithTheLevelAndStopsAt9999) {
    GodWorld w;
    ItemData* item = w.AddItem("Gladius", ITEM_TYPE::WEAPON, R::ITALY_NORTH, 0, 10);
    struct Case {
        GAME_LEVEL level;
        int32_t gained;
    };
    for (const Case c :
         {Case{GAME_LEVEL::EASY, 5}, Case{GAME_LEVEL::NORMAL, 7}, Case{GAME_LEVEL::HARD, 8}}) {
        w.gdc->gameLevel = c.level;
        item->proficiency = 0;
        item->AddProficiency(7);
        EXPECT_EQ(item->proficiency, c.gained);
    }
    // The level is still HARD from the last pass, so the gain is 8 and the plain sum would be
    // 10006; the cap holds it at 9999.
    item->proficiency = 9998;
    item->AddProficiency(7);
    EXPECT_EQ(item->proficiency, 9999);
}

TEST(ItemData, ContentGivesBooksNoGrades) {
    ItemContent book;
    book.name = "Histories";
    book.itemType = ITEM_TYPE::BOOK;
    book.offense = GRADE::A;  // a content slip must not make it a sword
    book.maxDurability = 3;
    ItemContent sword;
    sword.name = "Gladius";
    sword.itemType = ITEM_TYPE::WEAPON;
    sword.offense = GRADE::A;
    sword.defense = GRADE::C;
    sword.trick = GRADE::D;
    sword.maxDurability = 7;
    ItemList list;
    list.ApplyContent({book, sword});
    ASSERT_EQ(list.itemDataList.size(), 2u);
    const ItemData* b = list.GetItemData("Histories");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->offense, GRADE::NONE);
    EXPECT_EQ(b->defense, GRADE::NONE);
    EXPECT_EQ(b->GetTotalGradeInt(), 0);
    const ItemData* s = list.GetItemData("Gladius");
    EXPECT_EQ(s->offense, GRADE::A);
    // The content gave only maxDurability; a new record starts filled up to it, here 7 and not the
    // 5 of a bare ItemData.
    EXPECT_EQ(s->durability, 7);
    EXPECT_EQ(list.GetItemData("Excalibur"), nullptr);
}

// ---- durability recovery ----

class ItemRecoveryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        player = w.AddPlayer(GOD::ROMAN_EMP);
        w.AddRect(GOD::ROMAN_EMP, R::ITALY_NORTH, -300, 0);
        player->regionAmount = 300;
        item = w.AddItem("Gladius", ITEM_TYPE::WEAPON, R::ITALY_NORTH, 0, 10);
        item->maxDurability = 5;
        item->durability = 3;
        w.StartScene();
        // Half a second has an exact binary value, so sixteen frames sum to exactly 8.0 and the
        // strict comparison can be tested right on its limit.
        w.h.SetFrameSeconds(0.5f);
    }
    GodWorld w;
    GodData* player = nullptr;
    ItemData* item = nullptr;
};

TEST_F(ItemRecoveryTest, OnePointAfterMoreThanEightSeconds) {
    w.h.Seconds(8.0);
    EXPECT_EQ(item->durability, 3);  // strictly more than 8
    w.h.Frames(1);
    EXPECT_EQ(item->durability, 4);
    EXPECT_FLOAT_EQ(item->recoverSec, 0.5f);
}

TEST_F(ItemRecoveryTest, AtMostOnePointPerFrame) {
    // One long frame banks 40 seconds, enough for several points, but pays for one: 40 - 8 = 32.
    w.h.Frame(40.0f);
    EXPECT_EQ(item->durability, 4);
    EXPECT_FLOAT_EQ(item->recoverSec, 32.0f);
    w.h.Frame(0.0f);  // the banked seconds give the next point one frame later
    EXPECT_EQ(item->durability, 5);
    w.h.Frame(0.0f);
    EXPECT_EQ(item->durability, 5);
}

TEST_F(ItemRecoveryTest, FullItemsKeepTheirPartSeconds) {
    item->durability = 5;
    item->recoverSec = 6.0f;
    w.h.Seconds(10.0);
    EXPECT_FLOAT_EQ(item->recoverSec, 6.0f);
    item->durability = 4;  // a battle took a point
    // 6.0 + 2.5 = 8.5 passes the limit; after four of the five frames the sum is exactly 8.0,
    // which is not yet enough.
    w.h.Seconds(2.5);
    EXPECT_EQ(item->durability, 5);
}

TEST_F(ItemRecoveryTest, NoRecoveryWhileHaltedOrOutsideTheMainMode) {
    player->commandInProgress = COMMAND::NONE;  // the idle player halts the world
    w.h.Seconds(20.0);
    EXPECT_EQ(item->durability, 3);
    EXPECT_FLOAT_EQ(item->recoverSec, 0);
    player->commandInProgress = COMMAND::REST;
    w.gdc->currentGameMode = GAME_MODE::BATTLE;  // no battle controller: time flows, but no mode
    w.h.Seconds(20.0);
    EXPECT_EQ(item->durability, 3);
    w.gdc->currentGameMode = GAME_MODE::MAIN;
    // 17 frames from zero give a single point. Had either stretch of 20 seconds been banked,
    // durability would already be 5.
    w.h.Seconds(8.5);
    EXPECT_EQ(item->durability, 4);
}

// ---- the registry ----

TEST(ItemListQueries, CountsListsAndPillage) {
    GodWorld w;
    w.AddItem("Gladius", ITEM_TYPE::WEAPON, R::ITALY_NORTH, 0, 10, GOD::ROMAN_EMP);
    w.AddItem("Commentarii", ITEM_TYPE::BOOK, R::ITALY_NORTH, 0, 10, GOD::ROMAN_EMP);
    ItemData* broken = w.AddItem("Pugio", ITEM_TYPE::WEAPON, R::ITALY_NORTH, 0, 10, GOD::ROMAN_EMP);
    w.AddItem("Kopis", ITEM_TYPE::WEAPON, R::GREECE, 0, 10, GOD::ATHENS);
    w.AddItem("Unfound", ITEM_TYPE::WEAPON, R::GREECE, 0, 10);
    broken->durability = 0;
    ItemList& l = *w.items;
    EXPECT_EQ(l.GetOwnedItemAmount(GOD::ROMAN_EMP), 3);
    EXPECT_EQ(l.GetEquippableItemAmount(GOD::ROMAN_EMP), 2);
    EXPECT_EQ(l.GetOwnedWeaponsList(GOD::ROMAN_EMP).size(), 2u);
    EXPECT_EQ(l.GetOwnedBooksList(GOD::ROMAN_EMP).size(), 1u);
    // The first god receives and the second loses: Athens goes from 1 item to 1 + 3 = 4, with the
    // book and the broken weapon included.
    l.GetAllOwnedItems(GOD::ATHENS, GOD::ROMAN_EMP);
    EXPECT_EQ(l.GetOwnedItemAmount(GOD::ROMAN_EMP), 0);
    EXPECT_EQ(l.GetOwnedItemAmount(GOD::ATHENS), 4);
    l.GetAllOwnedItems(GOD::ATHENS, GOD::NONE);  // unowned items are nobody's to hand over
    EXPECT_EQ(l.GetOwnedItemAmount(GOD::NONE), 1);
    l.ResetAllOwnership();
    EXPECT_EQ(l.GetOwnedItemAmount(GOD::NONE), 5);
    l.DeleteAllItems();
    EXPECT_TRUE(l.itemDataList.empty());
    EXPECT_EQ(l.GetItemData("Gladius"), nullptr);
}

TEST(ItemListEquip, ClimbingThresholdsAndTheCoinToss) {
    GodWorld w;
    // The three grades get the same value, so a total is three times the grade number: C gives 6,
    // B gives 9. The order of calls is the order of the scan.
    auto sword = [&](const char* name, int32_t durability, GRADE g) {
        ItemData* i = w.AddItem(name, ITEM_TYPE::WEAPON, R::ITALY_NORTH, 0, 10, GOD::ROMAN_EMP);
        i->durability = i->maxDurability = durability;
        i->offense = i->defense = i->trick = g;
        return i;
    };
    ItemData* a = sword("A", 3, GRADE::D);  // total 3
    sword("Broken", 0, GRADE::S);           // durability 0: skipped
    ItemData* b = sword("B", 4, GRADE::C);  // total 6, passes
    sword("Fragile", 2, GRADE::S);          // below the durability threshold 4
    sword("Same", 5, GRADE::C);             // total 6 is not above 6
    ItemData* c = sword("C", 4, GRADE::B);  // total 9, passes
    w.AddItem("Book", ITEM_TYPE::BOOK, R::ITALY_NORTH, 0, 10, GOD::ROMAN_EMP)->offense =
        GRADE::NONE;

    // No random number is queued for HARD: an item that passes both limits is taken outright, so
    // the choice climbs from A to B to C.
    w.gdc->gameLevel = GAME_LEVEL::HARD;
    EXPECT_EQ(w.items->GetNextEquipItem(GOD::ROMAN_EMP), c);

    w.gdc->gameLevel = GAME_LEVEL::NORMAL;
    // A, the first usable item, needs no draw; B and C take one each. The limits climb even when
    // the draw refuses an item: after B is refused they stand at durability 4 and total 6. Had
    // they stayed at A's 3 and 3, "Same" would pass and use up the 51 meant for C.
    w.h.random.PushInt(50);  // B is not taken (needs > 50)
    w.h.random.PushInt(51);  // C is
    EXPECT_EQ(w.items->GetNextEquipItem(GOD::ROMAN_EMP), c);
    w.h.random.PushInt(51);
    w.h.random.PushInt(0);
    EXPECT_EQ(w.items->GetNextEquipItem(GOD::ROMAN_EMP), b);
    w.h.random.PushInt(0);
    w.h.random.PushInt(0);
    EXPECT_EQ(w.items->GetNextEquipItem(GOD::ROMAN_EMP), a);
    EXPECT_EQ(w.h.random.Pending(), 0u);
    EXPECT_EQ(w.items->GetNextEquipItem(GOD::HAN), nullptr);
}

}  // namespace
}  // namespace talvenor::game
