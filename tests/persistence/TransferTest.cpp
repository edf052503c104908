/*
 * Packs a device's saved games into one transfer file, unpacks them on another device and checks
 * that each step either happens completely or changes nothing. Saving copies the stored games into
 * the transfer object and its file; loading reads that file into whichever store the harness
 * currently provides. Tests play a second device or a failing disk by providing another store, and
 * must provide the original again before that local store is destroyed. Snapshots of the store and
 * of the running game, taken before and after, show what moved.
 */
#include <fmt/format.h>

#include "tests/persistence/PersistenceWorld.h"

namespace persistence {
namespace {

// Every value of every file of a store, for before-and-after comparisons.
std::map<std::string, std::string> Dump(te::IDeviceStore& s) {
    std::map<std::string, std::string> out;
    // A value takes part in the comparison only if its tag is listed, so a newly saved tag has to
    // be added here to be compared.
    static const char* tags[] = {"",
                                 "gameLevel",
                                 "playerGod",
                                 "playedSecs",
                                 "ORC_amount",
                                 "ORC_save_int_list",
                                 "Expanding_ORC_save_int_list",
                                 "int_list",
                                 "float_list",
                                 "str_list",
                                 "lastAutoSavedGod",
                                 "clearedGodList",
                                 "versionNumber"};
    for (const std::string& file : s.ListFiles("*")) {
        for (const char* tag : tags) {
            auto type = s.TypeOfValue(file, tag);
            if (!type) continue;
            auto v = s.Read(file, tag, *type);
            // The type's name leads the text, so the same number stored as an int and as a float
            // counts as a difference.
            std::string text = te::StoreTypeName(*type);
            if (auto* ints = std::get_if<std::vector<int32_t>>(&*v))
                for (int32_t i : *ints) text += " " + std::to_string(i);
            if (auto* i = std::get_if<int32_t>(&*v)) text += " " + std::to_string(*i);
            if (auto* f = std::get_if<float>(&*v)) text += " " + std::to_string(*f);
            // fmt writes the shortest text that reads back as the same float, so small differences
            // within a list stay visible.
            if (auto* fs = std::get_if<std::vector<float>>(&*v))
                for (float f : *fs) text += fmt::format(" {}", f);
            // The file name comes first in the key, as in "TQ_Data_HAN?playedSecs", so callers can
            // pick out one game by its prefix.
            out[file + "?" + tag] = text;
        }
    }
    return out;
}

class TransferTest : public PersistenceTest {
  protected:
    // Two stored games, HAN's and QIN's, then a third game running that is in neither.
    void StoreTwoGamesAndPlayAThird() {
        SetUpRunningGame();
        ASSERT_TRUE(gdc->SaveGameData());
        Play(GOD::QIN);
        God(GOD::QIN)->gold = 654;
        gdc->playedSecs = 42;
        ASSERT_TRUE(gdc->SaveGameData());
        // Athens is played but never saved, so anything of it in the transfer file or on the other
        // device would be a mistake.
        Play(GOD::ATHENS);
        God(GOD::ATHENS)->gold = 5;
        gdc->playedSecs = 7;
    }
    // Built from the network ID at the time of the call. Another device finds the same file only
    // after its controller has been given the same ID.
    std::filesystem::path TransferPath() const {
        return dir.path() / ("TQ_PlayerGameDataES3_" + gdc->playerNetworkID + ".es3");
    }
};

TEST_F(TransferTest, FillingCopiesStoredGamesAndLeavesTheRunningGameAlone) {
    StoreTwoGamesAndPlayAThird();
    // Taken before the save so that any side effect on the game in play shows up as a difference.
    GameState running = Capture(*gdc);
    ASSERT_TRUE(gdc->SaveGameDataES3());
    // Writing the settings records the god in play as the one to resume, as every settings
    // save in main mode does; nothing else of the running game moves.
    running.lastAutoSavedGod = static_cast<int32_t>(GOD::ATHENS);
    EXPECT_EQ(Capture(*gdc), running);
    EXPECT_TRUE(std::filesystem::exists(TransferPath()));

    EXPECT_TRUE(transfer.KeyExists("HANplayerGod"));
    EXPECT_TRUE(transfer.KeyExists("QINplayerGod"));
    EXPECT_FALSE(transfer.KeyExists("ATHENSplayerGod"));
    EXPECT_EQ(transfer.LoadFloat("QINplayedSecs"), 42.f);
    // A stored value's key is its file name without "TQ_Data_", followed by its tag:
    // TQ_Data_QINGDQIN with int_list becomes QINGDQINint_list.
    EXPECT_EQ(transfer.LoadIntList("QINGDQINint_list"),
              store->LoadIntList("TQ_Data_QINGDQIN", "int_list"));
    EXPECT_EQ(transfer.LoadStringList("HANGDNEWGOD_2str_list"),
              store->LoadStringList("TQ_Data_HANGDNEWGOD_2", "str_list"));
    const std::string item = gdc->itemList->itemDataList.front()->name;
    EXPECT_EQ(transfer.LoadIntList("HANID" + item + "int_list"),
              store->LoadFileIntList("TQ_Data_HANID" + item));
    EXPECT_EQ(transfer.LoadInt("HANORC_amount"), store->LoadInt("TQ_Data_HAN", "ORC_amount"));
    EXPECT_EQ(transfer.LoadIntList("HANExpanding_ORC_save_int_list"),
              store->LoadIntList("TQ_Data_HAN", "Expanding_ORC_save_int_list"));
    EXPECT_TRUE(transfer.KeyExists("HANgameSavedDateTime"));
    EXPECT_EQ(transfer.LoadInt("versionNumber"), tg::kVersionNumber);
    EXPECT_EQ(transfer.LoadString("playerNetworkID"), "ABCDE12345");
}

TEST_F(TransferTest, UnpackingOnAnotherDeviceRebuildsEveryGameAndKeepsTheDownloadedResume) {
    StoreTwoGamesAndPlayAThird();
    ASSERT_TRUE(gdc->SaveGameDataES3());
    // The uploader was last playing QIN; HAN is unpacked after QIN.
    transfer.SaveInt("lastAutoSavedGod", static_cast<int32_t>(GOD::QIN));
    // Writes the changed resume god to disk. The object is cleared before the load further down,
    // so everything unpacked must come from this file.
    ASSERT_TRUE(transfer.SaveToPath(TransferPath()).ok());
    const auto origin = Dump(*store);

    // Stands for the second device: an empty database and a fresh scene, sharing only the
    // directory the transfer file is in.
    auto other = OpenStore(dir.path() / "other.db");
    h.runtime.Provide<te::IDeviceStore>(other.get());
    Reopen();
    gdc->playerNetworkID = "ABCDE12345";
    transfer.Clear();
    ASSERT_TRUE(gdc->LoadGameDataES3());

    const auto copy = Dump(*other);
    for (const auto& [key, value] : origin) {
        // Only the two games are compared; the settings file may differ between the devices.
        if (!key.starts_with("TQ_Data_HAN") && !key.starts_with("TQ_Data_QIN")) continue;
        const auto it = copy.find(key);
        ASSERT_NE(it, copy.end()) << key;
        EXPECT_EQ(it->second, value) << key;
    }
    // The resume god must be the downloaded QIN, although unpacking HAN last could easily have
    // left HAN there.
    EXPECT_EQ(other->LoadInt("TQ_Data_SV", "lastAutoSavedGod"), static_cast<int32_t>(GOD::QIN));
    EXPECT_EQ(gdc->lastAutoSavedGod, GOD::QIN);
    EXPECT_FALSE(other->FileExists("TQ_Data_ATHENS"));

    // What a command under way and a sword's repair hold comes across too.
    ASSERT_TRUE(gdc->LoadGameData(GOD::HAN, false));
    EXPECT_TRUE(God(GOD::ROMAN_EMP)->enhanceCommandSpeed);
    const tg::EnhancingParametersData& e = God(GOD::QIN)->enhancingParametersData;
    EXPECT_EQ(std::vector<int32_t>({e.enhancingTerrOfnAmount, e.enhancingChrnOfnAmount,
                                    e.enhancingIntAmount, e.enhancingSpeedAmount}),
              std::vector<int32_t>({3, 0, 2, 1}));
    EXPECT_EQ(FirstItemOf(tg::ITEM_TYPE::WEAPON)->recoverSec, 3.25f);
    EXPECT_EQ(gdc->itemList->itemDataList.back()->recoverSec, 7.5f);
    // The other store is a local and is destroyed at the end of the test, so the scene has to go
    // back to the fixture's store first.
    h.runtime.Provide<te::IDeviceStore>(store.get());
    Reopen();
}

// A transfer file written before the repair timers and a command's running values were kept
// unpacks without a complaint about what it lacks, and the game loads with their defaults.
TEST_F(TransferTest, AnOlderTransferFileUnpacksQuietlyAndLoadsWithDefaults) {
    StoreTwoGamesAndPlayAThird();
    ASSERT_TRUE(gdc->SaveGameDataES3());
    int cut = 0;
    for (const std::string& key : transfer.Keys()) {
        if (key.starts_with("HANID") && key.ends_with("float_list")) {
            ASSERT_TRUE(transfer.DeleteKey(key));
            ++cut;
        } else if (key.starts_with("HANGD") && key.ends_with("int_list")) {
            std::vector<int32_t> ints = transfer.LoadIntList(key).value();
            // Keeps the first 24 numbers of each god's list and drops the later ones, which gives
            // the shorter list of an older file.
            ints.resize(24);
            ASSERT_TRUE(transfer.SaveIntList(key, ints));
        }
    }
    // One float list must have been removed for each item; without this check a renamed key would
    // leave the file complete and the test would pass for nothing.
    ASSERT_EQ(cut, static_cast<int>(gdc->itemList->itemDataList.size()));
    ASSERT_TRUE(transfer.SaveToPath(TransferPath()).ok());

    auto other = OpenStore(dir.path() / "other.db");
    h.runtime.Provide<te::IDeviceStore>(other.get());
    Reopen();
    gdc->playerNetworkID = "ABCDE12345";
    transfer.Clear();
    te::LogCapture log;
    ASSERT_TRUE(gdc->LoadGameDataES3());
    EXPECT_FALSE(log.Contains("does not exist"));
    // Both values are set away from their defaults, so the load must actively reset them to false
    // and 0 rather than leave them alone.
    God(GOD::ROMAN_EMP)->enhanceCommandSpeed = true;
    FirstItemOf(tg::ITEM_TYPE::WEAPON)->recoverSec = 6;
    ASSERT_TRUE(gdc->LoadGameData(GOD::HAN, false));
    EXPECT_FALSE(God(GOD::ROMAN_EMP)->enhanceCommandSpeed);
    EXPECT_EQ(FirstItemOf(tg::ITEM_TYPE::WEAPON)->recoverSec, 0.f);
    EXPECT_EQ(log.Count("[ERROR] "), 0u);
    h.runtime.Provide<te::IDeviceStore>(store.get());
    Reopen();
}

// A game handed to another device leaves that device's frame cap as it was: the cap is not in
// the transfer file.
TEST_F(TransferTest, TheFrameCapStaysWithItsDevice) {
    StoreTwoGamesAndPlayAThird();
    // The sender uses 30 and the receiver 20, so a cap that travelled with the games would be
    // noticed.
    gdc->frameCap = 30;
    ASSERT_TRUE(gdc->SaveGameDataES3());
    EXPECT_FALSE(transfer.KeyExists("frameCap"));
    ASSERT_TRUE(transfer.SaveToPath(TransferPath()).ok());

    auto other = OpenStore(dir.path() / "other.db");
    h.runtime.Provide<te::IDeviceStore>(other.get());
    Reopen();
    // The other device runs at 20 frames a second.
    ASSERT_TRUE(other->SaveInt("TQ_Data_SV", "frameCap", 20));
    gdc->LoadSettings();
    ASSERT_EQ(gdc->frameCap, 20);
    transfer.Clear();
    ASSERT_TRUE(gdc->LoadGameDataES3());
    EXPECT_EQ(other->LoadInt("TQ_Data_SV", "frameCap"), 20);
    EXPECT_TRUE(other->FileExists("TQ_Data_HAN"));
    h.runtime.Provide<te::IDeviceStore>(store.get());
    Reopen();
}

TEST_F(TransferTest, ADamagedOrInconsistentDownloadChangesNothing) {
    StoreTwoGamesAndPlayAThird();
    ASSERT_TRUE(gdc->SaveGameDataES3());
    // An intact copy held in memory. Each case starts from it, so damage from one case does not
    // carry over to the next.
    const std::string good = transfer.SaveToBytes();
    const auto before = Dump(*store);
    const GameState running = Capture(*gdc);

    struct Case {
        const char* name;
        // Leaves a spoiled file at the transfer path, either by writing bad bytes directly or by
        // changing a value and saving the object again.
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"flipped byte",
         [&] {
             std::string bad = good;
             // Flips a single bit in the middle of the file and leaves its length as it was.
             bad[bad.size() / 2] ^= 0x20;
             std::ofstream(TransferPath(), std::ios::binary) << bad;
         }},
        {"cut short",
         [&] { std::ofstream(TransferPath(), std::ios::binary) << good.substr(0, 99); }},
        {"a god list of the wrong type",
         [&] {
             transfer.SaveString("QINGDQINint_list", "not a list");
             ASSERT_TRUE(transfer.SaveToPath(TransferPath()).ok());
         }},
        {"a settings value of the wrong type",
         [&] {
             transfer.SaveString("orbAmount", "7");
             ASSERT_TRUE(transfer.SaveToPath(TransferPath()).ok());
         }},
        {"a save under another god's name",
         [&] {
             // The keys say QIN while the value inside says HAN, and this disagreement alone must
             // refuse the whole file.
             transfer.SaveInt("QINplayerGod", static_cast<int32_t>(GOD::HAN));
             ASSERT_TRUE(transfer.SaveToPath(TransferPath()).ok());
         }},
        // A record under NONE would be written to the game file of whichever god it names.
        {"a save under the NONE prefix",
         [&] {
             transfer.SaveInt("NONEplayerGod", static_cast<int32_t>(GOD::HAN));
             transfer.SaveInt("NONEgameLevel", 1);
             ASSERT_TRUE(transfer.SaveToPath(TransferPath()).ok());
         }},
        {"a broken save under the NONE prefix",
         [&] {
             // Here the god inside agrees with the prefix, so the refusal cannot rest on a
             // mismatch between the two.
             transfer.SaveInt("NONEplayerGod", static_cast<int32_t>(GOD::NONE));
             transfer.SaveString("NONEGDHANint_list", "not a list");
             ASSERT_TRUE(transfer.SaveToPath(TransferPath()).ok());
         }},
        {"no saved game at all",
         [&] {
             // Takes out both games and leaves the settings, which must not be unpacked on their
             // own.
             for (const std::string& key : transfer.Keys())
                 if (key.starts_with("HAN") || key.starts_with("QIN")) transfer.DeleteKey(key);
             ASSERT_TRUE(transfer.SaveToPath(TransferPath()).ok());
         }},
        {"written by a newer version",
         [&] {
             transfer.SaveInt("versionNumber", tg::kVersionNumber + 1);
             ASSERT_TRUE(transfer.SaveToPath(TransferPath()).ok());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(transfer.LoadFromBytes(good).ok());
        c.spoil();
        // A new capture for each case, so an error logged by an earlier one cannot satisfy the
        // check.
        te::LogCapture log;
        EXPECT_FALSE(gdc->LoadGameDataES3());
        EXPECT_TRUE(log.Contains("[ERROR] "));
        EXPECT_EQ(Dump(*store), before);
        EXPECT_EQ(Capture(*gdc), running);
    }
}

TEST_F(TransferTest, AGameSaveIsOneTransaction) {
    SetUpRunningGame();
    ASSERT_TRUE(gdc->SaveGameData());
    const auto before = Dump(*store);

    FailingStore failing(*store);
    h.runtime.Provide<te::IDeviceStore>(&failing);
    // Every god and the played time change, so even a few writes that were kept would make the
    // store differ from the snapshot.
    for (tg::GodData* g : gdc->GetGodDataList()) g->gold += 1;
    gdc->playedSecs += 100;
    // The limits stop the save at its first write and at later points. All must fail, so a
    // complete save has to need more than 150 writes for the last one to mean anything.
    for (int allowed : {0, 5, 60, 150}) {
        SCOPED_TRACE(allowed);
        failing.writesLeft = allowed;
        EXPECT_FALSE(gdc->SaveGameData());
        EXPECT_EQ(Dump(*store), before);
        // A failed save must also close its transaction, or the next attempt would run inside one
        // left open.
        EXPECT_EQ(store->TransactionDepth(), 0);
    }
    h.runtime.Provide<te::IDeviceStore>(store.get());
}

TEST_F(TransferTest, UnpackingIsOneTransaction) {
    StoreTwoGamesAndPlayAThird();
    ASSERT_TRUE(gdc->SaveGameDataES3());
    const auto before = Dump(*store);
    const GameState running = Capture(*gdc);
    FailingStore failing(*store);
    h.runtime.Provide<te::IDeviceStore>(&failing);
    for (int allowed : {0, 3, 200}) {  // the settings, the first game, well into the second
        SCOPED_TRACE(allowed);
        failing.writesLeft = allowed;
        EXPECT_FALSE(gdc->LoadGameDataES3());
        EXPECT_EQ(Dump(*store), before);
        // The running scene is not replaced by a half-unpacked one.
        EXPECT_EQ(Capture(*gdc), running);
    }
    h.runtime.Provide<te::IDeviceStore>(store.get());
}

TEST_F(TransferTest, PasscodesAndFileNames) {
    EXPECT_EQ(gdc->GetSaveDataES3FileName(""), "TQ_PlayerGameDataES3_.es3");
    EXPECT_EQ(gdc->GetSaveDataES3FileName("XYZ"), "TQ_PlayerGameDataES3_XYZ.es3");
    // Asking for a file name with an ID also stores that ID in the controller, so the saves below
    // go to the XYZ file.
    EXPECT_EQ(gdc->playerNetworkID, "XYZ");

    te::LogCapture log;
    EXPECT_EQ(gdc->GetPasscodeES3("TQ_PlayerGameDataES3_nobody.es3"), -1);
    EXPECT_TRUE(log.Contains("[ERROR] File does not exist: TQ_PlayerGameDataES3_nobody.es3"));
    ASSERT_TRUE(gdc->SaveGameDataES3());
    // A file without a passcode gives the same -1 as a missing file; only the log tells the two
    // apart.
    EXPECT_EQ(gdc->GetPasscodeES3(""), -1);
    EXPECT_TRUE(log.Contains("[ERROR] Key does not exist! passcode"));
    ASSERT_TRUE(gdc->SavePasscodeES3(4321));
    // Emptied so that 4321 has to be read back from the file.
    transfer.Clear();
    EXPECT_EQ(gdc->GetPasscodeES3(""), 4321);
    EXPECT_TRUE(log.Contains("Getting passcode of file: TQ_PlayerGameDataES3_XYZ.es3"));
}

}  // namespace
}  // namespace persistence
