#include "tests/persistence/PersistenceWorld.h"

#include <climits>
#include <limits>

#include <fmt/format.h>

#include "game/persistence/GodRecord.h"
#include "game/persistence/ItemRecord.h"
#include "game/persistence/RectangleRecords.h"
#include "game/persistence/SavedGameCheck.h"

namespace persistence {
namespace {

class CompatibilityTest : public PersistenceTest {
  protected:
    // Saves the running game as HAN's, so each case edits a complete file.
    void SaveBase() {
        Play(GOD::HAN);
        ASSERT_TRUE(gdc->SaveGameData());
    }
    std::vector<int32_t> Ints(const std::string& file, const std::string& tag = "int_list") {
        return store->LoadIntList(file, tag).value_or(std::vector<int32_t>{});
    }
};

TEST_F(CompatibilityTest, ShortGodListsFromEarlierVersionsKeepTheRest) {
    SaveBase();
    tg::GodData* rome = God(GOD::ROMAN_EMP);
    const std::vector<int32_t> full = Ints("TQ_Data_HANGDROMAN_EMP");
    ASSERT_EQ(full.size(), 29u);

    struct Case {
        size_t length;
        bool fromYear, imageGod, maxima;
    };
    for (const Case c :
         {Case{14, false, false, false}, Case{15, true, false, false}, Case{16, true, true, false},
          Case{23, true, true, true}, Case{24, true, true, true}}) {
        SCOPED_TRACE(c.length);
        std::vector<int32_t> stored = full;
        stored[2] = 77;                                 // heart
        stored[14] = -123;                              // fromYear
        stored[15] = static_cast<int32_t>(GOD::SILLA);  // imageGod
        stored[17] = 555;                               // maxHeart
        stored[22] = 4321;                              // experience
        stored.resize(c.length);
        ASSERT_TRUE(store->SaveIntList("TQ_Data_HANGDROMAN_EMP", "int_list", stored));
        rome->fromYear = 1;
        rome->imageGod = GOD::ATHENS;
        rome->maxHeart = 2;
        rome->experience = 3;

        ASSERT_TRUE(gdc->LoadGameData(GOD::HAN, false));
        EXPECT_EQ(rome->heart, 77);
        EXPECT_EQ(rome->fromYear, c.fromYear ? -123 : 1);
        EXPECT_EQ(rome->imageGod, c.imageGod ? GOD::SILLA : GOD::ATHENS);
        EXPECT_EQ(rome->maxHeart, c.maxima ? 555 : 2);
        EXPECT_EQ(rome->experience, c.maxima ? 4321 : 3);
    }
}

TEST_F(CompatibilityTest, SixFloatsKeepTheColourAndNineIntsKeepProficiency) {
    SaveBase();
    tg::GodData* rome = God(GOD::ROMAN_EMP);
    ASSERT_TRUE(
        store->SaveFloatList("TQ_Data_HANGDROMAN_EMP", "float_list", {1.5f, 2, 3, 4.25f, 5, 6}));
    const std::string item = gdc->itemList->itemDataList.front()->name;
    std::vector<int32_t> itemList = Ints("TQ_Data_HANID" + item, "");
    ASSERT_EQ(itemList.size(), 10u);
    itemList[0] = 1;  // durability
    itemList.resize(9);
    ASSERT_TRUE(store->SaveFileIntList("TQ_Data_HANID" + item, itemList));

    rome->color = {0.1f, 0.2f, 0.3f, 1};
    gdc->itemList->itemDataList.front()->proficiency = 808;
    ASSERT_TRUE(gdc->LoadGameData(GOD::HAN, false));
    EXPECT_EQ(rome->secPassedFromLastIncome, 1.5f);
    EXPECT_EQ(rome->secsLeftUntilNextCommand, 4.25f);
    EXPECT_EQ(rome->color.r, 0.1f);
    EXPECT_EQ(rome->color.b, 0.3f);
    EXPECT_EQ(gdc->itemList->itemDataList.front()->durability, 1);
    EXPECT_EQ(gdc->itemList->itemDataList.front()->proficiency, 808);
}

// Before the speed-up, the planned raise and the repair timer were kept, a god's list held 24
// ints and an item had no float list. Such a save gives those values their defaults, not what
// the game running before the load had; and its player's previous command, stored as the one
// that had just ended, is cleared as those versions did.
TEST_F(CompatibilityTest, SavesFromBeforeTheRunningValuesWereKeptGiveTheirDefaults) {
    SaveBase();
    tg::GodData* han = God(GOD::HAN);
    tg::GodData* rome = God(GOD::ROMAN_EMP);
    tg::ItemData* item = gdc->itemList->itemDataList.front().get();
    const std::string itemFile = "TQ_Data_HANID" + item->name;
    ASSERT_TRUE(store->TagExists(itemFile, "float_list"));

    auto runningGameBeforeTheLoad = [&] {
        rome->enhanceCommandSpeed = true;
        rome->enhancingParametersData = {100, 1, 4, 4, 4, 4};
        han->previousCIP = COMMAND::SEARCH;
        item->recoverSec = 5;
    };
    std::vector<int32_t> hanList = Ints("TQ_Data_HANGDHAN");
    hanList[10] = static_cast<int32_t>(COMMAND::NONE);
    hanList[11] = static_cast<int32_t>(COMMAND::REST);  // back from a rest, turn not yet ended
    ASSERT_TRUE(store->SaveIntList("TQ_Data_HANGDHAN", "int_list", hanList));

    // A save of this version keeps the player's previous command as it was.
    runningGameBeforeTheLoad();
    ASSERT_TRUE(gdc->LoadGameData(GOD::HAN, false));
    EXPECT_EQ(han->previousCIP, COMMAND::REST);

    hanList.resize(24);
    ASSERT_TRUE(store->SaveIntList("TQ_Data_HANGDHAN", "int_list", hanList));
    std::vector<int32_t> romeList = Ints("TQ_Data_HANGDROMAN_EMP");
    romeList.resize(24);
    ASSERT_TRUE(store->SaveIntList("TQ_Data_HANGDROMAN_EMP", "int_list", romeList));
    ASSERT_TRUE(store->DeleteTag(itemFile, "float_list"));
    runningGameBeforeTheLoad();
    te::LogCapture log;
    ASSERT_TRUE(gdc->LoadGameData(GOD::HAN, false));
    EXPECT_FALSE(rome->enhanceCommandSpeed);
    const tg::EnhancingParametersData& e = rome->enhancingParametersData;
    EXPECT_EQ(std::vector<int32_t>({e.enhancingTerrOfnAmount, e.enhancingChrnOfnAmount,
                                    e.enhancingIntAmount, e.enhancingSpeedAmount}),
              std::vector<int32_t>({0, 0, 0, 0}));
    EXPECT_EQ(item->recoverSec, 0.f);
    EXPECT_EQ(han->previousCIP, COMMAND::NONE);
    EXPECT_EQ(log.Count("[ERROR] "), 0u);
}

// The values added to the lists are checked as the others are: an entry out of range is refused
// with an error line naming it and gives its default; a float list of the wrong type makes the
// whole game one that is not loaded.
TEST_F(CompatibilityTest, RunningValuesOutOfRangeAreRefused) {
    struct GodCase {
        const char* name;
        size_t index;
        int32_t stored;
        bool refused;
    };
    const GodCase godCases[] = {
        {"speed-up on", 24, 1, false},
        {"speed-up two", 24, 2, true},
        {"speed-up -1", 24, -1, true},
        {"no raise", 25, 0, false},
        {"a raise", 27, 12, false},
        {"a negative raise", 26, -3, true},
        {"a raise far below", 28, INT32_MIN, true},
    };
    for (const GodCase& c : godCases) {
        SCOPED_TRACE(c.name);
        te::LogCapture log;
        tg::GodRecord r;
        r.enhanceCommandSpeed = true;
        r.enhancingTerrOfnAmount = r.enhancingChrnOfnAmount = r.enhancingIntAmount =
            r.enhancingSpeedAmount = 7;
        std::vector<int32_t> ints = r.ToIntList();
        ints[c.index] = c.stored;
        r.ReadIntList(ints, "GD");
        const std::vector<int32_t> back = r.ToIntList();
        EXPECT_EQ(back[c.index], c.refused ? 0 : c.stored);
        EXPECT_EQ(log.Count("[ERROR] "), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_TRUE(log.Contains(fmt::format("GD entry {}", c.index)));
        }
    }

    struct TimerCase {
        const char* name;
        float stored;
        float read;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const TimerCase timerCases[] = {
        {"none yet", 0, 0},        {"part way", 3.75f, 3.75f}, {"a whole point", 8, 8},
        {"past a point", 8.5f, 0}, {"negative", -1, 0},        {"negative zero", -0.f, 0},
        {"not a number", nan, 0},  {"infinite", inf, 0},
    };
    for (const TimerCase& c : timerCases) {
        SCOPED_TRACE(c.name);
        te::LogCapture log;
        tg::ItemRecord r;
        r.recoverSec = 2;
        r.ReadFloatList({c.stored}, "ID");
        EXPECT_EQ(r.recoverSec, c.read);
        const bool refused = !(c.stored >= 0 && c.stored <= 8);
        EXPECT_EQ(log.Count("[ERROR] "), refused ? 1u : 0u);
    }

    SaveBase();
    const std::string item = gdc->itemList->itemDataList.front()->name;
    ASSERT_TRUE(store->SaveIntList("TQ_Data_HANID" + item, "float_list", {3}));
    const std::string why = tg::SavedGameProblem(*store, "TQ_Data_HAN", *gdc, GOD::HAN);
    EXPECT_EQ(why, "TQ_Data_HANID" + item + "?tag=float_list is not of type float_list");
    EXPECT_FALSE(gdc->LoadCheckedGameData(GOD::HAN, false));
}

// A save written before a catalogue item was renamed keeps the item under its old name: the
// record, its owner and the sword a god was enhancing come back under the new one.
TEST_F(CompatibilityTest, ARenamedItemIsReadFromItsFormerName) {
    SaveBase();
    tg::ItemData* sword = gdc->itemList->GetItemData("Feijing");
    ASSERT_NE(sword, nullptr);
    ASSERT_EQ(sword->formerNames, (std::vector<std::string>{"Yitian"}));
    std::vector<int32_t> record = Ints("TQ_Data_HANIDFeijing", "");
    ASSERT_EQ(record.size(), 10u);
    record[0] = 3;                               // durability
    record[8] = static_cast<int32_t>(GOD::HAN);  // ownerGod
    record[9] = 612;                             // proficiency
    ASSERT_TRUE(store->DeleteFile("TQ_Data_HANIDFeijing"));
    ASSERT_TRUE(store->SaveFileIntList("TQ_Data_HANIDYitian", record));
    auto names = store->LoadStringList("TQ_Data_HANGDHAN", "str_list");
    ASSERT_TRUE(names && names->size() >= 4);
    (*names)[3] = "Yitian";  // the sword being enhanced
    ASSERT_TRUE(store->SaveStringList("TQ_Data_HANGDHAN", "str_list", *names));

    sword->durability = 8;
    sword->proficiency = 0;
    ASSERT_TRUE(gdc->LoadGameData(GOD::HAN, false));
    EXPECT_EQ(sword->durability, 3);
    EXPECT_EQ(sword->proficiency, 612);
    EXPECT_EQ(God(GOD::HAN)->enhancingItemData, sword);
    EXPECT_EQ(gdc->itemList->GetItemData("Yitian"), sword);

    // Saving again writes the new name only; the new record wins over the old one left behind.
    sword->durability = 5;
    ASSERT_TRUE(gdc->SaveGameData());
    EXPECT_EQ(Ints("TQ_Data_HANIDFeijing", "").at(0), 5);
    sword->durability = 1;
    ASSERT_TRUE(gdc->LoadGameData(GOD::HAN, false));
    EXPECT_EQ(sword->durability, 5);
}

TEST_F(CompatibilityTest, MissingTagsKeepTheRunningValues) {
    SaveBase();
    for (const char* tag : {"gameLevel", "playedSecs", "passedMainSceneSecs",
                            "secsUntilNewGodAppearance", "ORC_amount"})
        ASSERT_TRUE(store->DeleteTag("TQ_Data_HAN", tag));
    ASSERT_TRUE(store->DeleteTag("TQ_Data_HANGDQIN", "int_list"));
    gdc->gameLevel = tg::GAME_LEVEL::EASY;
    gdc->playedSecs = 12;
    gdc->passedMainSceneSecs = 34;
    gdc->secsUntilNewGodAppearance = 56;
    God(GOD::QIN)->gold = 999;

    ASSERT_TRUE(gdc->LoadGameData(GOD::HAN, false));
    EXPECT_EQ(gdc->gameLevel, tg::GAME_LEVEL::EASY);
    EXPECT_EQ(gdc->playedSecs, 12.f);
    EXPECT_EQ(gdc->passedMainSceneSecs, 34.f);
    EXPECT_EQ(gdc->secsUntilNewGodAppearance, 56.f);
    EXPECT_EQ(God(GOD::QIN)->gold, 999);
    // No amount means no normal rectangles at all.
    EXPECT_TRUE(gdc->ctc->GetAllNormalORCList().empty());
}

TEST_F(CompatibilityTest, ADeadGodsRectangleIsSkipped) {
    SaveBase();
    const auto han = Ints("TQ_Data_HAN", "ORC_save_int_list");
    ASSERT_GE(han.size(), 4u);
    // A rectangle of Carthage, which is dead in the same file.
    std::vector<int32_t> list = {han[0], static_cast<int32_t>(GOD::CARTHAGE), -500, -400};
    std::vector<int32_t> carthage = Ints("TQ_Data_HANGDCARTHAGE");
    carthage[10] = static_cast<int32_t>(COMMAND::DEAD);
    ASSERT_TRUE(store->SaveIntList("TQ_Data_HANGDCARTHAGE", "int_list", carthage));
    list.insert(list.end(), han.begin(), han.begin() + 4);
    ASSERT_TRUE(store->SaveIntList("TQ_Data_HAN", "ORC_save_int_list", list));
    ASSERT_TRUE(store->SaveInt("TQ_Data_HAN", "ORC_amount", 2));

    ASSERT_TRUE(gdc->LoadGameData(GOD::HAN, false));
    const auto normal = gdc->ctc->GetAllNormalORCList();
    ASSERT_EQ(normal.size(), 1u);
    EXPECT_EQ(normal[0]->occupingGod, static_cast<GOD>(han[1]));
    EXPECT_EQ(God(GOD::CARTHAGE)->regionAmount, 0);
}

TEST_F(CompatibilityTest, AColonizationIsRestoredOnlyForAColonizingGod) {
    SaveBase();
    const auto [rid, from, to] = BlankRun(10);
    const int32_t col = static_cast<int32_t>(rid);
    std::vector<int32_t> qin = Ints("TQ_Data_HANGDQIN");
    qin[10] = static_cast<int32_t>(COMMAND::COLONIZE);
    ASSERT_TRUE(store->SaveIntList("TQ_Data_HANGDQIN", "int_list", qin));
    // ROMAN_EMP rests in the file, so its record is stale.
    ASSERT_TRUE(store->SaveIntList("TQ_Data_HAN", "Expanding_ORC_save_int_list",
                                   {col, static_cast<int32_t>(GOD::ROMAN_EMP), from, to, col,
                                    static_cast<int32_t>(GOD::QIN), from, to}));
    ASSERT_TRUE(store->SaveInt("TQ_Data_HAN", "Expanding_ORC_amount", 2));

    ASSERT_TRUE(gdc->LoadGameData(GOD::HAN, false));
    const auto growing = gdc->ctc->GetAllExpandingORCList();
    ASSERT_EQ(growing.size(), 1u);
    EXPECT_EQ(growing[0]->occupingGod, GOD::QIN);
    EXPECT_EQ(God(GOD::QIN)->expandingORCObject, growing[0]);
    EXPECT_EQ(God(GOD::ROMAN_EMP)->expandingORCObject, nullptr);
}

// Faults of the old format, mended: counts that disagree with their lists, values that name no
// member, and amounts that do not count what was written.
TEST_F(CompatibilityTest, RectangleListsNeverReadPastTheirEnd) {
    const std::vector<int32_t> two = {1, 1, -500, -400, 2, 2, 0, 10};
    const std::vector<int32_t> five = {1, 1, -500, -400, 99, 2, 2, 0, 10, 99};
    struct Case {
        const char* name;
        std::optional<int32_t> amount;
        std::vector<int32_t> list;
        size_t records;
    };
    const Case cases[] = {
        {"exact", 2, two, 2},
        {"missing amount", std::nullopt, two, 0},
        {"zero amount", 0, two, 0},
        {"negative amount", -3, two, 0},
        {"amount above the list", 7, two, 2},
        {"huge amount", 2147483647, two, 2},
        {"amount with a ragged tail", 1, {1, 1, -500, -400, 5}, 1},
        {"stride five of an older layout", 2, five, 2},
        {"empty list", 3, {}, 0},
        {"list shorter than a record", 1, {1, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto records = tg::RectangleRecords::Decode(c.amount, c.list, "test");
        ASSERT_EQ(records.size(), c.records);
        if (c.records == 2) {
            EXPECT_EQ(records[1], (tg::RectangleRecord{tg::REGION_ID{2}, GOD{2}, 0, 10}));
        }
    }
}

TEST_F(CompatibilityTest, ValuesThatNameNoMemberAreIgnoredWithAnError) {
    te::LogCapture log;
    tg::GodRecord r;
    r.commandInProgress = COMMAND::REST;
    r.imageGod = GOD::HAN;
    std::vector<int32_t> ints(24, 0);
    ints[10] = 99;
    ints[15] = -4;
    ints[2] = 50;
    r.ReadIntList(ints, "GD");
    EXPECT_EQ(r.commandInProgress, COMMAND::REST);
    EXPECT_EQ(r.imageGod, GOD::HAN);
    EXPECT_EQ(r.heart, 50);
    EXPECT_EQ(log.Count("[ERROR] "), 2u);

    // Rectangles naming no column or god, or years off the table, are dropped one by one.
    const auto records = tg::RectangleRecords::Decode(
        4, {40, 1, 0, 10, 1, 77, 0, 10, 1, 1, 600, 700, 3, 3, 5, 6}, "orc");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].occupiedRegionID, tg::REGION_ID{3});

    // Settings lists drop unknown members.
    SaveBase();
    ASSERT_TRUE(store->SaveIntList("TQ_Data_SV", "clearedGodList", {1, 500, 15}));
    gdc->LoadSettings();
    EXPECT_EQ(gdc->clearedGodList, (std::vector<GOD>{GOD::ROMAN_EMP, GOD::HAN}));
}

TEST_F(CompatibilityTest, TheAmountCountsTheRecordsWritten) {
    // A god marked dead this frame whose rectangles have not gone yet.
    God(GOD::QIN)->commandInProgress = COMMAND::DEAD;
    ASSERT_FALSE(gdc->GetNormalORCList(GOD::QIN).empty());
    SaveBase();
    const auto list = Ints("TQ_Data_HAN", "ORC_save_int_list");
    EXPECT_EQ(store->LoadInt("TQ_Data_HAN", "ORC_amount"), static_cast<int32_t>(list.size() / 4));
    for (size_t i = 1; i < list.size(); i += 4) EXPECT_NE(list[i], static_cast<int32_t>(GOD::QIN));
    EXPECT_EQ(store->LoadInt("TQ_Data_HAN", "Expanding_ORC_amount"),
              static_cast<int32_t>(Ints("TQ_Data_HAN", "Expanding_ORC_save_int_list").size() / 4));
}

}  // namespace
}  // namespace persistence
