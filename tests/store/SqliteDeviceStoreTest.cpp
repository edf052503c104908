/*
 * Exercises the SQLite store through its public calls, in a scratch folder per test. The fixture
 * tests write values, often close and reopen the store, and read back; TransactionTest adds a
 * known starting state to compare with after rollbacks and commits. The DeviceStoreOpen tests
 * mostly build a filled store, close it, change the file by bytes or by raw SQL, and check that
 * Open refuses it with the right status and leaves the bytes alone.
 */
#include "platform/store/SqliteDeviceStore.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>

#include "engine/Log.h"
#include "tests/store/StoreTestSupport.h"

namespace talvenor::testing {
namespace {

using engine::LocalDateTime;
using engine::LogCapture;
using engine::StoreStatus;
using engine::StoreStatusCode;
using engine::StoreType;
using engine::StoreValue;
using platform::SqliteDeviceStore;

// The gaps in the numbers matter: HAN is third in the list but has the value 17, so a store that
// saved positions instead of values would fail the enumeration test.
enum class GOD : int32_t { NONE = 0, ROMAN_EMP = 1, HAN = 17, NEWGOD_5 = 31 };

// Failed expectations are recorded without stopping the test, so a store that could not be opened
// comes back as null and the caller runs on with it.
std::unique_ptr<SqliteDeviceStore> OpenOk(const std::filesystem::path& path) {
    StoreStatus status;
    auto store = SqliteDeviceStore::Open(path, status);
    EXPECT_TRUE(status.ok()) << status.message;
    EXPECT_NE(store, nullptr);
    return store;
}

// Gives each test its own store file; tests that derive from it must call its SetUp before they
// use store_.
class DeviceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { store_ = OpenOk(Path()); }
    std::filesystem::path Path() const { return dir_ / "store.db"; }
    void Reopen() {
        // The old store has to be closed before the file is opened again, so that what is read
        // next comes from disk and not from a live connection. An open transaction is dropped here
        // as well.
        store_.reset();
        store_ = OpenOk(Path());
    }

    // Members are destroyed in reverse order, so the store closes before its folder object goes;
    // keep dir_ declared first.
    ScratchDir dir_;
    std::unique_ptr<SqliteDeviceStore> store_;
};

TEST_F(DeviceStoreTest, EveryTypeRoundTripsThroughReopen) {
    const auto cases = ValueCases(/*utf8Only=*/false);
    // Everything is written before the one reopen, so the values also have to live side by side
    // under one file name.
    for (const auto& c : cases) ASSERT_TRUE(store_->Write("TQ_Data_SV", c.name, c.value)) << c.name;
    Reopen();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The type is compared before the typed read, because a read with the wrong type would
        // come back empty and hide which of the two was wrong.
        EXPECT_EQ(store_->TypeOfValue("TQ_Data_SV", c.name), engine::TypeOf(c.value));
        auto back = store_->Read("TQ_Data_SV", c.name, engine::TypeOf(c.value));
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(SameValue(*back, c.value));
    }
}

// The log is copied into the database by the store's worker, not inside a save: many saves
// later the log has been checkpointed in the background, and every save is still there, also
// after a reopen.
TEST_F(DeviceStoreTest, ManySavesAreCheckpointedInTheBackgroundAndKept) {
    const std::vector<int32_t> list(40, 7);
    for (int save = 0; save < 400; ++save)
        ASSERT_TRUE(store_->Transaction([&] {
            // Each save is one transaction of 20 writes, ten ints under one file and one list in
            // each of ten files. The first write that fails ends the body with false, which rolls
            // the save back.
            for (int v = 0; v < 10; ++v)
                if (!store_->Write("TQ_Data_HAN", "v" + std::to_string(v), save * 10 + v) ||
                    !store_->Write("TQ_Data_HANGD" + std::to_string(v), "int_list", list))
                    return false;
            return true;
        }));
    // The worker runs on its own time; give it a generous while, never a deadline on speed.
    for (int wait = 0; wait < 500 && store_->BackgroundFramesCopied() == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait above gives up after 500 sleeps of 10 ms, about five seconds, so a worker that
    // never copies shows up here as a failure and not as a hang.
    EXPECT_GT(store_->BackgroundCheckpoints(), 0);
    // A checkpoint that copies nothing still counts as made: the frames are what matter.
    EXPECT_GT(store_->BackgroundFramesCopied(), 0);
    // Closing may copy the log too, so the counters are read before this point.
    Reopen();
    // The last save is number 399, so tag v3, for example, must hold 399 * 10 + 3 = 3993.
    for (int v = 0; v < 10; ++v)
        EXPECT_EQ(store_->LoadInt("TQ_Data_HAN", "v" + std::to_string(v)), 3990 + v);
    EXPECT_TRUE(store_->Verify().ok());
}

TEST_F(DeviceStoreTest, OverwritingReplacesValueAndType) {
    ASSERT_TRUE(store_->SaveInt("F", "t", 5));
    // Same file and tag as the int: the second save must replace the row's type together with its
    // value, not add a second value beside it.
    ASSERT_TRUE(store_->SaveString("F", "t", "five"));
    EXPECT_EQ(store_->LoadString("F", "t"), "five");
    EXPECT_EQ(store_->TypeOfValue("F", "t"), StoreType::String);
}

TEST_F(DeviceStoreTest, TypedHelpersForEnumerations) {
    ASSERT_TRUE(store_->SaveEnum("TQ_Data_SV", "lastAutoSavedGod", GOD::HAN));
    // The list is deliberately not in numeric order, so sorting it on the way in or out would be
    // noticed.
    ASSERT_TRUE(store_->SaveEnumList("TQ_Data_SV", "clearedGodList",
                                     std::vector<GOD>{GOD::NEWGOD_5, GOD::ROMAN_EMP}));
    EXPECT_EQ(store_->LoadEnum<GOD>("TQ_Data_SV", "lastAutoSavedGod"), GOD::HAN);
    EXPECT_EQ(store_->LoadEnumList<GOD>("TQ_Data_SV", "clearedGodList"),
              (std::vector<GOD>{GOD::NEWGOD_5, GOD::ROMAN_EMP}));
    // Stored as plain ints: the order and the numbers are the stored format.
    EXPECT_EQ(store_->LoadIntList("TQ_Data_SV", "clearedGodList"), (std::vector<int32_t>{31, 1}));
    EXPECT_EQ(store_->LoadInt("TQ_Data_SV", "lastAutoSavedGod"), 17);
}

TEST_F(DeviceStoreTest, MissingValuesAnswerEmptyWithoutError) {
    // This one value makes the file exist, so the reads below cover both a missing tag in an
    // existing file and an existing tag name in a missing file.
    ASSERT_TRUE(store_->SaveInt("TQ_Data_SV", "orbAmount", 3));
    // Captured from after the save on, so the check at the end concerns the lookups alone.
    LogCapture log;
    EXPECT_FALSE(store_->LoadInt("TQ_Data_SV", "versionNumber"));
    EXPECT_FALSE(store_->LoadInt("TQ_Data_HAN", "orbAmount"));
    EXPECT_FALSE(store_->LoadEnumList<GOD>("TQ_Data_SV", "clearedGodList"));
    EXPECT_FALSE(store_->LoadFileIntList("TQ_Data_SV"));  // tagged values only
    EXPECT_FALSE(store_->TypeOfValue("TQ_Data_SV", "versionNumber"));
    EXPECT_FALSE(log.Contains("[ERROR] "));
}

TEST_F(DeviceStoreTest, ReadingAsAnotherTypeIsAnError) {
    const auto cases = ValueCases(/*utf8Only=*/true);
    std::vector<StoreValue> oneOfEach;
    // Store types are numbered 1 to 8. For each number the first matching case is taken, so
    // oneOfEach[0] has type 1 and the last entry type 8.
    for (int t = 1; t <= 8; ++t)
        for (const auto& c : cases)
            if (static_cast<int>(engine::TypeOf(c.value)) == t) {
                oneOfEach.push_back(c.value);
                break;
            }
    // A type without a sample case would quietly shrink the test, so the count is checked first.
    ASSERT_EQ(oneOfEach.size(), 8u);
    for (const auto& stored : oneOfEach) {
        // Each round overwrites the same tag, so the stored type changes while the name stays.
        // With seven wrong types asked per stored value, 8 * 7 = 56 reads must fail.
        ASSERT_TRUE(store_->Write("TQ_Data_HAN", "v", stored));
        for (int t = 1; t <= 8; ++t) {
            const auto asked = static_cast<StoreType>(t);
            if (asked == engine::TypeOf(stored)) continue;
            SCOPED_TRACE(std::string(engine::StoreTypeName(engine::TypeOf(stored))) + " as " +
                         engine::StoreTypeName(asked));
            // A new capture per read, so an error logged for the previous wrong type cannot
            // satisfy the checks for this one.
            LogCapture log;
            EXPECT_FALSE(store_->Read("TQ_Data_HAN", "v", asked));
            EXPECT_TRUE(log.Contains("[ERROR] "));
            EXPECT_TRUE(log.Contains("TQ_Data_HAN?tag=v"));
        }
    }
    // The value itself is not harmed by a wrong read.
    EXPECT_TRUE(store_->Read("TQ_Data_HAN", "v", engine::TypeOf(oneOfEach.back())));
}

TEST_F(DeviceStoreTest, RefusesUnstorableValuesAndNames) {
    // Each entry breaks one rule: 2023 is no leap year, 2100 is none either because it divides by
    // 100 but not by 400, and the rest step just outside the range of year, month, day, hour,
    // minute or second.
    const std::vector<LocalDateTime> badDates = {
        {2023, 2, 29, 0, 0, 0}, {2100, 2, 29, 0, 0, 0}, {2024, 13, 1, 0, 0, 0},
        {2024, 4, 31, 0, 0, 0}, {10000, 1, 1, 0, 0, 0}, {-1, 1, 1, 0, 0, 0},
        {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60},
        {2024, 0, 1, 0, 0, 0},  {2024, 1, 0, 0, 0, 0},
    };
    for (const auto& d : badDates) {
        LogCapture log;
        EXPECT_FALSE(store_->SaveDateTime("F", "d", d)) << d.year << "-" << d.month << "-" << d.day;
        EXPECT_TRUE(log.Contains("[ERROR] "));
    }
    EXPECT_FALSE(store_->SaveInt("", "t", 1));
    // The explicit length keeps the zero byte in the name. Without it the string would end at "a",
    // an ordinary name that can be stored.
    EXPECT_FALSE(store_->SaveInt(std::string("a\0b", 3), "t", 1));
    EXPECT_FALSE(store_->SaveInt("F", std::string("t\0", 2), 1));
    // None of the refused calls may leave a row behind, not even the ones with a good name and a
    // bad value.
    EXPECT_TRUE(store_->ListFiles("*").empty());
}

TEST_F(DeviceStoreTest, UntaggedValueReplacesTheWholeFile) {
    // A tagged value under the same name, there to be swept away by the untagged save that
    // follows.
    ASSERT_TRUE(store_->SaveInt("TQ_Data_HANIDGladius", "stale", 1));
    ASSERT_TRUE(store_->SaveFileIntList("TQ_Data_HANIDGladius", {5, 9, 0, 1, 2, -500, 500, 3, 17}));
    EXPECT_FALSE(store_->TagExists("TQ_Data_HANIDGladius", "stale"));
    EXPECT_TRUE(store_->FileExists("TQ_Data_HANIDGladius"));
    EXPECT_EQ(store_->LoadFileIntList("TQ_Data_HANIDGladius"),
              (std::vector<int32_t>{5, 9, 0, 1, 2, -500, 500, 3, 17}));
    // An empty list is a value of its own: it must load as a list with no elements, which differs
    // from the empty optional that stands for a missing value.
    EXPECT_TRUE(store_->SaveFileIntList("TQ_Data_HANIDGladius", {}));
    EXPECT_EQ(store_->LoadFileIntList("TQ_Data_HANIDGladius"), std::vector<int32_t>{});
}

TEST_F(DeviceStoreTest, ExistenceAndDeletion) {
    // The names overlap on purpose: TQ_Data_ROMAN_EMPGDHAN begins with TQ_Data_ROMAN_EMP, so a
    // deletion that matched by prefix would take it along.
    ASSERT_TRUE(store_->SaveInt("TQ_Data_ROMAN_EMP", "gameLevel", 1));
    ASSERT_TRUE(store_->SaveInt("TQ_Data_ROMAN_EMP", "ORC_amount", 4));
    ASSERT_TRUE(store_->SaveInt("TQ_Data_ROMAN_EMPGDHAN", "x", 1));
    ASSERT_TRUE(store_->SaveInt("TQ_Data_ROMAN_REP", "gameLevel", 2));

    EXPECT_TRUE(store_->FileExists("TQ_Data_ROMAN_EMP"));
    EXPECT_FALSE(store_->FileExists("TQ_Data_ROMAN"));  // a prefix is not a file
    EXPECT_TRUE(store_->TagExists("TQ_Data_ROMAN_EMP", "ORC_amount"));
    EXPECT_FALSE(store_->TagExists("TQ_Data_ROMAN_EMP", "orc_amount"));  // tags are exact

    ASSERT_TRUE(store_->DeleteTag("TQ_Data_ROMAN_EMP", "ORC_amount"));
    EXPECT_FALSE(store_->TagExists("TQ_Data_ROMAN_EMP", "ORC_amount"));
    // One value, gameLevel, is left, and a file exists as long as it has one.
    EXPECT_TRUE(store_->FileExists("TQ_Data_ROMAN_EMP"));

    ASSERT_TRUE(store_->DeleteTag("TQ_Data_ROMAN_EMP", "gameLevel"));
    EXPECT_FALSE(store_->FileExists("TQ_Data_ROMAN_EMP"));  // no values left

    ASSERT_TRUE(store_->DeleteFile("TQ_Data_ROMAN_REP"));
    EXPECT_TRUE(store_->DeleteFile("TQ_Data_ROMAN_REP"));  // already gone: still fine
    // The longer name is the sole survivor of the three, untouched by what was done to its prefix.
    EXPECT_EQ(store_->ListFiles("*"), std::vector<std::string>{"TQ_Data_ROMAN_EMPGDHAN"});
}

// Names that a LIKE or GLOB pattern would misread, and names next to each other in byte order.
const std::vector<std::string> kTrickyNames = {
    "TQ_Data",
    "TQ_Data1",
    "TQ_Data1GDHAN",
    "TQ_DataXHAN",
    "TQ_Data_HAN",
    "TQ_Data_HANGDHAN",
    "TQ_Data_HANIDGladius",
    "TQ_Data_ROMAN_EMP",
    "TQ_Data_ROMAN_EMPGDHAN",
    "TQ_Data_ROMAN_REP",
    "tq_data_han",
    "TQ_Data%",
    "TQ_Data%X",
    "TQ_Data[1]",
    "TQ_Data?",
    "TQ_Data*",
    "TQ_Data*mid",
    "TQ_Data\\",
    "TQ_データ",
    "x'); DROP TABLE stored_value; --",
    "\xff",
    "\xff\xff",
};

TEST_F(DeviceStoreTest, ListingTreatsEveryCharacterButATrailingStarLiterally) {
    // All the names are stored before the first listing, so every pattern has the full set of near
    // misses to reject.
    for (const auto& name : kTrickyNames) ASSERT_TRUE(store_->SaveInt(name, "t", 1)) << name;
    struct Case {
        std::string pattern;
        std::vector<std::string> expected;
    };
    // In LIKE the underscore matches any character and ASCII case is ignored, so "TQ_Data_*" would
    // also bring TQ_DataXHAN and tq_data_han. In "TQ_Data**" the first star is literal and the
    // second is the wildcard. The \xff patterns cover a prefix whose last byte has no successor,
    // where a range end cannot be made by adding one.
    const std::vector<Case> cases = {
        {"TQ_Data_*",
         {"TQ_Data_HAN", "TQ_Data_HANGDHAN", "TQ_Data_HANIDGladius", "TQ_Data_ROMAN_EMP",
          "TQ_Data_ROMAN_EMPGDHAN", "TQ_Data_ROMAN_REP"}},
        {"TQ_Data_HAN*", {"TQ_Data_HAN", "TQ_Data_HANGDHAN", "TQ_Data_HANIDGladius"}},
        {"TQ_Data_ROMAN_EMP*", {"TQ_Data_ROMAN_EMP", "TQ_Data_ROMAN_EMPGDHAN"}},
        {"TQ_Data1*", {"TQ_Data1", "TQ_Data1GDHAN"}},
        {"TQ_Data%*", {"TQ_Data%", "TQ_Data%X"}},
        {"TQ_Data[1]*", {"TQ_Data[1]"}},
        {"TQ_Data?*", {"TQ_Data?"}},
        {"TQ_Data**", {"TQ_Data*", "TQ_Data*mid"}},
        {"TQ_Data\\*", {"TQ_Data\\"}},
        {"TQ_デ*", {"TQ_データ"}},
        {"\xff*", {"\xff", "\xff\xff"}},
        {"\xff\xff*", {"\xff\xff"}},
        {"x'*", {"x'); DROP TABLE stored_value; --"}},
        // Without a trailing star a pattern names one file; a star inside is a character.
        {"TQ_Data*mid", {"TQ_Data*mid"}},
        {"TQ_Data_HAN", {"TQ_Data_HAN"}},
        {"TQ_Data_*HAN", {}},
        {"TQ_Data_H", {}},
        {"TQ_Data_HANX*", {}},
        {"", {}},
    };
    // The vectors are compared whole, so the order of the listing is checked along with its
    // content.
    for (const auto& c : cases) EXPECT_EQ(store_->ListFiles(c.pattern), c.expected) << c.pattern;

    auto all = store_->ListFiles("*");
    auto sorted = kTrickyNames;
    // std::string compares its chars as unsigned bytes, so the \xff names sort last, after the
    // Japanese one; the listing has to use the same byte order.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(all, sorted);
}

TEST_F(DeviceStoreTest, DeletingByListingReachesOneGameOnly) {
    for (const auto& name : kTrickyNames) ASSERT_TRUE(store_->SaveInt(name, "t", 1));
    // The loop runs over a finished list returned by value, so deleting files inside it does not
    // disturb the iteration.
    for (const auto& name : store_->ListFiles("TQ_Data_ROMAN_EMP*"))
        ASSERT_TRUE(store_->DeleteFile(name));
    EXPECT_TRUE(store_->ListFiles("TQ_Data_ROMAN_EMP*").empty());
    // The pattern matches two of the 22 names, TQ_Data_ROMAN_EMP and TQ_Data_ROMAN_EMPGDHAN, which
    // leaves 20.
    EXPECT_EQ(store_->ListFiles("*").size(), kTrickyNames.size() - 2);
    EXPECT_TRUE(store_->FileExists("TQ_Data_ROMAN_REP"));
    // The injection-shaped name was bound, never spliced: the table is still there.
    EXPECT_EQ(store_->LoadInt("x'); DROP TABLE stored_value; --", "t"), 1);
}

TEST_F(DeviceStoreTest, CopyReplacesTheDestinationWithTheSource) {
    ASSERT_TRUE(store_->SaveInt("TQ_Data2", "playedSecs", 900));
    // The repeated entry and the empty string at the end would be lost by a copy that merged
    // duplicates or skipped blanks.
    ASSERT_TRUE(store_->SaveStringList("TQ_Data2", "str_list", {"漢", "Han", "漢", ""}));
    ASSERT_TRUE(store_->SaveFileIntList("TQ_Data2IDGladius", {1, 2, 3}));
    ASSERT_TRUE(store_->SaveInt("TQ_Data_QIN", "playedSecs", 100));
    // This tag is absent from the source, so it must be gone after the copy: the destination is
    // replaced, not merged.
    ASSERT_TRUE(store_->SaveInt("TQ_Data_QIN", "stale", 7));

    ASSERT_TRUE(store_->CopyFile("TQ_Data2", "TQ_Data_QIN"));
    // A copy covers exactly one file name. The longer name that starts with TQ_Data2 needs a call
    // of its own.
    ASSERT_TRUE(store_->CopyFile("TQ_Data2IDGladius", "TQ_Data_QINIDGladius"));
    Reopen();
    EXPECT_EQ(store_->LoadInt("TQ_Data_QIN", "playedSecs"), 900);
    EXPECT_EQ(store_->LoadStringList("TQ_Data_QIN", "str_list"),
              (std::vector<std::string>{"漢", "Han", "漢", ""}));
    EXPECT_FALSE(store_->TagExists("TQ_Data_QIN", "stale"));
    EXPECT_EQ(store_->LoadFileIntList("TQ_Data_QINIDGladius"), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(store_->LoadInt("TQ_Data2", "playedSecs"), 900);  // the source stays

    // A copy that emptied the destination before looking for the source would lose the values
    // checked next.
    EXPECT_FALSE(store_->CopyFile("TQ_Data3", "TQ_Data_QIN"));  // no source: nothing changes
    EXPECT_EQ(store_->LoadInt("TQ_Data_QIN", "playedSecs"), 900);
    // Copying a file onto itself must succeed and keep the values, although a copy normally clears
    // its destination.
    EXPECT_TRUE(store_->CopyFile("TQ_Data2", "TQ_Data2"));
    EXPECT_EQ(store_->LoadInt("TQ_Data2", "playedSecs"), 900);
}

// Starts each test from two files with three values, which ExpectPreviousState describes exactly.
// Change the seed and that method together.
class TransactionTest : public DeviceStoreTest {
  protected:
    void SetUp() override {
        // The base opens the store, so it has to run before the first save.
        DeviceStoreTest::SetUp();
        ASSERT_TRUE(store_->SaveInt("TQ_Data_HAN", "gameLevel", 1));
        ASSERT_TRUE(store_->SaveIntList("TQ_Data_HAN", "ORC_save_int_list", {1, 17, -500, 500}));
        ASSERT_TRUE(store_->SaveInt("TQ_Data_HANGDHAN", "x", 1));
    }
    // Changes every kind of thing a save touches.
    bool ChangeEverything() {
        // The calls are joined with &&, so the first failure skips the rest. The copy comes last
        // and takes TQ_Data_HAN as already changed, which is why TQ_Data1 holds newTag 9 after a
        // commit.
        return store_->SaveInt("TQ_Data_HAN", "gameLevel", 2) &&
               store_->SaveIntList("TQ_Data_HAN", "ORC_save_int_list", {}) &&
               store_->SaveInt("TQ_Data_HAN", "newTag", 9) &&
               store_->SaveInt("TQ_Data_QIN", "x", 1) && store_->DeleteFile("TQ_Data_HANGDHAN") &&
               store_->CopyFile("TQ_Data_HAN", "TQ_Data1");
    }
    void ExpectPreviousState() {
        EXPECT_EQ(store_->LoadInt("TQ_Data_HAN", "gameLevel"), 1);
        EXPECT_EQ(store_->LoadIntList("TQ_Data_HAN", "ORC_save_int_list"),
                  (std::vector<int32_t>{1, 17, -500, 500}));
        EXPECT_FALSE(store_->TagExists("TQ_Data_HAN", "newTag"));
        // The full listing proves two things at once: the files made by the change, TQ_Data_QIN
        // and TQ_Data1, are gone and the deleted TQ_Data_HANGDHAN is back.
        EXPECT_EQ(store_->ListFiles("*"),
                  (std::vector<std::string>{"TQ_Data_HAN", "TQ_Data_HANGDHAN"}));
    }
};

TEST_F(TransactionTest, RollbackLeavesThePreviousState) {
    ASSERT_TRUE(store_->BeginTransaction());
    ASSERT_TRUE(ChangeEverything());
    EXPECT_EQ(store_->LoadInt("TQ_Data_HAN", "gameLevel"), 2);  // visible inside
    ASSERT_TRUE(store_->RollbackTransaction());
    ExpectPreviousState();
    // Checked again from disk, since the open connection alone could show a state that was not
    // what the file holds.
    Reopen();
    ExpectPreviousState();
}

TEST_F(TransactionTest, BodyFailingOrThrowingRollsBack) {
    // The changes are really made before the false is returned, so there is something to undo.
    EXPECT_FALSE(store_->Transaction([&] { return ChangeEverything() && false; }));
    ExpectPreviousState();
    // The return type is spelled out because the lambda has no return statement and would
    // otherwise count as returning void.
    EXPECT_THROW(store_->Transaction([&]() -> bool {
        ChangeEverything();
        throw std::runtime_error("mid-save");
    }),
                 std::runtime_error);
    // The exception must reach the caller, but not leave the transaction open behind it.
    EXPECT_EQ(store_->TransactionDepth(), 0);
    ExpectPreviousState();
}

TEST_F(TransactionTest, UncommittedWorkIsGoneAfterClose) {
    ASSERT_TRUE(store_->BeginTransaction());
    ASSERT_TRUE(ChangeEverything());
    // The store is closed with the transaction still open and neither committed nor rolled back.
    Reopen();
    ExpectPreviousState();
}

TEST_F(TransactionTest, CommitSurvivesReopen) {
    ASSERT_TRUE(store_->Transaction([&] { return ChangeEverything(); }));
    Reopen();
    EXPECT_EQ(store_->LoadInt("TQ_Data_HAN", "gameLevel"), 2);
    // The tag was set and copied inside the same transaction, so the copy must have seen the
    // uncommitted value.
    EXPECT_EQ(store_->LoadInt("TQ_Data1", "newTag"), 9);
    EXPECT_FALSE(store_->FileExists("TQ_Data_HANGDHAN"));
}

TEST_F(TransactionTest, InnerRollbackUndoesOnlyItsOwnPart) {
    ASSERT_TRUE(store_->Transaction([&] {
        // The inner body sets the same tag to 2. Undoing it has to give 3, the outer value, and
        // not 1, the value from before both transactions.
        EXPECT_TRUE(store_->SaveInt("TQ_Data_HAN", "gameLevel", 3));
        EXPECT_FALSE(store_->Transaction([&] { return ChangeEverything() && false; }));
        // The inner transaction has ended and the outer one is still open, so it can go on and
        // commit.
        EXPECT_EQ(store_->TransactionDepth(), 1);
        return true;
    }));
    Reopen();
    EXPECT_EQ(store_->LoadInt("TQ_Data_HAN", "gameLevel"), 3);
    EXPECT_FALSE(store_->TagExists("TQ_Data_HAN", "newTag"));
    EXPECT_TRUE(store_->FileExists("TQ_Data_HANGDHAN"));
}

TEST_F(TransactionTest, UnbalancedCallsAreErrors) {
    LogCapture log;
    EXPECT_FALSE(store_->CommitTransaction());
    EXPECT_FALSE(store_->RollbackTransaction());
    // One error for each unbalanced call: exactly two, so neither is silent nor reported twice.
    EXPECT_EQ(log.Count("[ERROR] "), 2u);
}

// --- Opening files that are not a healthy store of ours.

std::filesystem::path MakeStore(const ScratchDir& dir) {
    // Builds the filled store that the tests below damage. It closes when the function returns, so
    // callers can work on the file's bytes.
    const auto path = dir / "store.db";
    auto store = OpenOk(path);
    for (const auto& c : ValueCases(false))
        EXPECT_TRUE(store->Write("TQ_Data_SV", c.name, c.value));
    // A hundred small files spread the data over more of the database, each a list of nine times
    // its own number, so a wrong value is easy to tell.
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(
            store->SaveFileIntList(fmt::format("TQ_Data_HANID{}", i), {i, i, i, i, i, i, i, i, i}));
    // A text that is easy to find in the raw bytes; the damage test uses it to hit the inside of a
    // stored value.
    EXPECT_TRUE(store->SaveString("TQ_Data_HANGDHAN", "name", "MARKER-漢王朝-MARKER"));
    return path;
}

// Changes the file behind the store's back over a plain SQLite connection. A missing file is
// created, and one string may hold several statements. A failed ASSERT here leaves just this
// helper, so the calling test carries on.
void RawExec(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Opens the file once and checks the status code, the path in the message, the logged error and
// that the bytes are the same as before. The status stays in here, so tests that want to see more
// of the message open the file again.
void ExpectRefused(const std::filesystem::path& path, StoreStatusCode code) {
    const std::string before = ReadBytes(path);
    LogCapture log;
    StoreStatus status;
    auto store = SqliteDeviceStore::Open(path, status);
    EXPECT_EQ(store, nullptr);
    EXPECT_EQ(status.code, code) << status.message;
    EXPECT_NE(status.message.find(path.string()), std::string::npos) << status.message;
    EXPECT_TRUE(log.Contains("[ERROR] "));
    // Closes a store that was opened against expectation, so anything written on closing is in the
    // file before it is compared.
    store.reset();
    // Compared with == inside EXPECT_TRUE, so a failure does not print the whole database.
    EXPECT_TRUE(ReadBytes(path) == before) << "the refused file was changed";
}

TEST(DeviceStoreOpen, CreatesTheFolderAndAnEmptyStore) {
    ScratchDir dir;
    // Neither folder exists yet, so Open has to make both levels.
    const auto path = dir / "a" / "b" / "store.db";
    auto store = OpenOk(path);
    EXPECT_TRUE(store->ListFiles("*").empty());
    EXPECT_TRUE(std::filesystem::exists(path));
    // No file with the .creating suffix may be left beside a finished store.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".creating"));
}

TEST(DeviceStoreOpen, DamagedFilesAreRefusedAndLeftAlone) {
    ScratchDir dir;
    const auto path = MakeStore(dir);
    const std::string good = ReadBytes(path);
    const size_t marker = good.find("MARKER-");
    // The flip below is placed relative to the marker, so the test is pointless if the text is not
    // in the file as plain bytes.
    ASSERT_NE(marker, std::string::npos);

    struct Case {
        std::string name;
        std::string bytes;
        StoreStatusCode code;
    };
    // Works on a fresh copy of the good bytes, so each case carries a single damaged bit.
    auto flipped = [&](size_t at, int bit) {
        std::string b = good;
        b[at] = static_cast<char>(b[at] ^ (1 << bit));
        return b;
    };
    // Flips, traced: marker + 3 is the K of MARKER, and bit 0 turns it into J. Byte 16 starts the
    // big-endian page size, where bit 6 turns 0x1000 into 0x5000, not a power of two. Byte 3 is
    // the i of the "SQLite format 3" header, and bit 2 makes it m, so the file no longer passes
    // for a database and counts as NotOurs. An empty file counts as Damaged, although SQLite
    // itself would take it for a new database.
    const std::vector<Case> cases = {
        {"empty", "", StoreStatusCode::Damaged},
        {"cut inside the header", good.substr(0, 50), StoreStatusCode::Damaged},
        {"cut after the first page", good.substr(0, 4096), StoreStatusCode::Damaged},
        {"cut in half", good.substr(0, good.size() / 2), StoreStatusCode::Damaged},
        {"last byte missing", good.substr(0, good.size() - 1), StoreStatusCode::Damaged},
        {"bit flipped in a value", flipped(marker + 3, 0), StoreStatusCode::Damaged},
        {"bit flipped in the page size", flipped(16, 6), StoreStatusCode::Damaged},
        {"bit flipped in the magic", flipped(3, 2), StoreStatusCode::NotOurs},
        {"text file", "TQ_Data_SV?tag=orbAmount=3\n", StoreStatusCode::NotOurs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, c.bytes);
        ExpectRefused(path, c.code);
    }
}

TEST(DeviceStoreOpen, ASingleBitFlipAnywhereIsCaughtOrHarmless) {
    ScratchDir dir;
    const auto path = MakeStore(dir);
    const std::string good = ReadBytes(path);
    // A fixed seed repeats the same flips on each run, so a failing trial can be run again.
    std::mt19937 rng(20240229);
    // Both ends of the distribution are included, hence size() - 1.
    std::uniform_int_distribution<size_t> offset(0, good.size() - 1);
    std::uniform_int_distribution<int> bit(0, 7);
    const auto cases = ValueCases(false);
    int refused = 0;
    for (int trial = 0; trial < 150; ++trial) {
        const size_t at = offset(rng);
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit(rng)));
        // Starts again from the good bytes in each trial, so flips do not add up.
        WriteBytes(path, bytes);
        SCOPED_TRACE(fmt::format("byte {}", at));
        StoreStatus status;
        auto store = SqliteDeviceStore::Open(path, status);
        if (!store) {
            ++refused;
            // A refused file must still hold the flipped bytes: Open may neither repair nor
            // rewrite it.
            EXPECT_TRUE(ReadBytes(path) == bytes);
            continue;
        }
        // Accepted: then the flip hit unused space and every value is intact.
        for (const auto& c : cases) {
            auto back = store->Read("TQ_Data_SV", c.name, engine::TypeOf(c.value));
            ASSERT_TRUE(back && SameValue(*back, c.value)) << c.name;
        }
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(store->LoadFileIntList(fmt::format("TQ_Data_HANID{}", i)),
                      std::vector<int32_t>(9, i));
        ASSERT_EQ(store->LoadString("TQ_Data_HANGDHAN", "name"), "MARKER-漢王朝-MARKER");
    }
    // Guards the test itself: if no flip were refused, the trials would say nothing about
    // detection.
    EXPECT_GT(refused, 0);
}

TEST(DeviceStoreOpen, EditedValueIsReportedByItsAddress) {
    ScratchDir dir;
    const auto path = MakeStore(dir);
    // Changes data but leaves the row's digest as it was. The file stays a well-formed database,
    // so the damage can be seen just by checking the value against its digest.
    RawExec(path, "UPDATE stored_value SET data = 99 WHERE file = 'TQ_Data_SV' AND tag = 'intMax'");
    ExpectRefused(path, StoreStatusCode::Damaged);
    StoreStatus status;
    SqliteDeviceStore::Open(path, status);
    EXPECT_NE(status.message.find("TQ_Data_SV?tag=intMax"), std::string::npos) << status.message;
}

TEST(DeviceStoreOpen, NewerSchemaIsRefused) {
    ScratchDir dir;
    const auto path = MakeStore(dir);
    // One above the current version, taken from the constant, so the test still holds when the
    // schema version is raised.
    RawExec(path, fmt::format("PRAGMA user_version = {}", SqliteDeviceStore::kSchemaVersion + 1));
    ExpectRefused(path, StoreStatusCode::NewerVersion);
    StoreStatus status;
    SqliteDeviceStore::Open(path, status);
    EXPECT_NE(status.message.find("newer version"), std::string::npos) << status.message;
}

// A changed table layout or an object the game never makes is refused before anything is
// read or written: without its key the table collects duplicate saves, a trigger can wipe them.
TEST(DeviceStoreOpen, AChangedSchemaIsRefusedAndLeftAlone) {
    struct Case {
        const char* name;
        const char* sql;
        const char* words;
    };
    // The first case copies the rows into a table with the same columns, so the data is complete
    // and the lost key is the sole difference. The words are the part of the message that must
    // name what was found.
    const Case cases[] = {
        {"value table without its primary key",
         "ALTER TABLE stored_value RENAME TO old; CREATE TABLE stored_value(file TEXT NOT NULL, "
         "tag TEXT NOT NULL, type INTEGER NOT NULL, data BLOB, digest BLOB NOT NULL); INSERT INTO "
         "stored_value SELECT * FROM old; DROP TABLE old;",
         "layout"},
        {"added column", "ALTER TABLE stored_value ADD COLUMN extra INTEGER", "layout"},
        {"trigger that deletes on insert",
         "CREATE TRIGGER wipe AFTER INSERT ON stored_value BEGIN DELETE FROM stored_value; END",
         "trigger \"wipe\""},
        {"extra table", "CREATE TABLE notes(x)", "table \"notes\""},
        {"extra index", "CREATE INDEX by_type ON stored_value(type)", "index \"by_type\""},
        {"view", "CREATE VIEW files AS SELECT DISTINCT file FROM stored_value", "view \"files\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and store per case, so one schema change does not carry over into the next.
        ScratchDir dir;
        const auto path = MakeStore(dir);
        RawExec(path, c.sql);
        ExpectRefused(path, StoreStatusCode::Damaged);
        StoreStatus status;
        SqliteDeviceStore::Open(path, status);
        EXPECT_NE(status.message.find(c.words), std::string::npos) << status.message;
    }
}

TEST(DeviceStoreOpen, ForeignDatabaseIsRefused) {
    ScratchDir dir;
    const auto path = dir / "other.db";
    // A sound SQLite file without the store's table is NotOurs, while the same notes table added
    // to a real store counts as Damaged in the test above.
    RawExec(path, "CREATE TABLE notes(x); INSERT INTO notes VALUES (1)");
    ExpectRefused(path, StoreStatusCode::NotOurs);
}

}  // namespace
}  // namespace talvenor::testing
