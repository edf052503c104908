/*
 * Exercises the copying of numbered saved games into one game per god at the start of a run, then
 * the version notice and the texts shown for a save. A migration test stores numbered games
 * through the running game, sets the stored version and calls `RunPreload`, whose scene decides by
 * itself whether to copy. The results are read straight from the store. Since `RunPreload` leaves
 * the main scene, `gdc` may be used again only after `Reopen`, which also shows what the next
 * start makes of the migrated data.
 */
#include "tests/persistence/PersistenceWorld.h"

#include "game/persistence/DataMigrationMBController.h"
#include "game/persistence/PreloadSceneController.h"
#include "game/persistence/SaveTexts.h"
#include "game/persistence/Version140UpdateMsgBoxController.h"

namespace persistence {
namespace {

class MigrationTest : public PersistenceTest {
  protected:
    // Outlives the scenes: the migration leaves the old game's god here and the next main scene
    // picks it up.
    tg::InterSceneParameters* isp = nullptr;
    // Both controllers are set by the scene callback, so they are null until `RunPreload` has
    // loaded the scene.
    tg::DataMigrationMBController* migration = nullptr;
    tg::PreloadSceneController* preload = nullptr;

    void SetUp() override {
        // First, because it creates the store and the main scene that the old games are saved
        // from.
        PersistenceTest::SetUp();
        isp = &tg::GetOrCreateInterSceneParameters(h.runtime);
        h.runtime.RegisterScene("Preload", [this](te::Scene& s) {
            te::Node* n = s.CreateNode("Preload");
            migration = s.AddBehaviour<tg::DataMigrationMBController>(n);
            preload = s.AddBehaviour<tg::PreloadSceneController>(n);
        });
        // A bare scene with one named node, enough for `Scene` to recognise it.
        h.runtime.RegisterScene("TitleScene", [](te::Scene& s) { s.CreateNode("Title"); });
    }

    // An old numbered game: the running game saved under "TQ_Data" + index, played as `god`.
    void OldGame(int32_t index, GOD god, float played) {
        Play(god);
        gdc->playedSecs = played;
        // The gold follows the played time, so two games of one god also differ in their god
        // files: 500 seconds give 500 gold, 900 give 900.
        God(god)->gold = static_cast<int32_t>(played);
        // Saved by file name, because saving to slot 0 would write the god's automatic save
        // instead of "TQ_Data0".
        ASSERT_TRUE(gdc->SaveGameDataToFile(tg::GameDataController::GetSlotFileName(index)));
    }
    void StoredVersion(std::optional<int32_t> v) {
        // Saving the settings writes this build's version, so the old one has to be put in, or the
        // record removed, afterwards.
        gdc->SaveSettings();
        if (v)
            ASSERT_TRUE(store->SaveInt("TQ_Data_SV", "versionNumber", *v));
        else
            ASSERT_TRUE(store->DeleteTag("TQ_Data_SV", "versionNumber"));
    }
    // The preload is the first scene of a run: the main scene built by the fixture must not save
    // its settings on the way out, or the stored version would be this build's.
    void RunPreload() {
        h.runtime.Provide<te::IDeviceStore>(nullptr);
        h.runtime.LoadScene("Preload");
        // The store must be back before the frames run, since the preload's controllers read the
        // version and copy the files through it.
        h.runtime.Provide<te::IDeviceStore>(store.get());
        h.Frames(2);
    }
    // Names the first node under the root; a scene needs at least one node for this to work.
    std::string Scene() { return h.runtime.activeScene()->root().children().front()->name(); }
};

TEST_F(MigrationTest, ThePreloadDecidesByTheStoredVersion) {
    struct Case {
        const char* name;
        bool settings;
        std::optional<int32_t> version;
        bool migrates;
    };
    // The same numbered game exists in every case, so only the settings differ. A missing settings
    // file counts as a fresh installation, while a settings file without a version counts as old.
    for (const Case c :
         {Case{"fresh installation", false, std::nullopt, false},
          Case{"no stored version", true, std::nullopt, true},
          Case{"version 1.2.0", true, 120, true}, Case{"version 1.3.0", true, 130, false}}) {
        SCOPED_TRACE(c.name);
        // Both calls are needed: the first removes the settings and the numbered main files, the
        // second the games kept by god. A "TQ_Data_HAN" left from an earlier case would look like
        // a migration.
        gdc->DeleteAllSavedData();
        gdc->DeleteAllSavedDataGod();
        OldGame(1, GOD::HAN, 100);
        if (c.settings)
            StoredVersion(c.version);
        else
            ASSERT_TRUE(store->DeleteFile("TQ_Data_SV"));
        RunPreload();
        EXPECT_EQ(store->FileExists("TQ_Data_HAN"), c.migrates);
        // Without a migration the title follows at once; with one, after the dialog's OK.
        EXPECT_EQ(Scene(), c.migrates ? "Preload" : "Title");
        if (c.migrates) {
            migration->OnButtonMigrateDataOK();
            h.Seconds(0.5);
            EXPECT_EQ(Scene(), "Title");
        }
        // The next case saves through `gdc`, which needs a main scene again.
        Reopen();
    }
}

TEST_F(MigrationTest, TheLongestPlayedGameOfEachGodWins) {
    // HAN has two candidates, 500 seconds at index 0 and 900 at index 3, so index 3 must win
    // although it is found later.
    OldGame(0, GOD::HAN, 500);
    OldGame(3, GOD::HAN, 900);
    OldGame(2, GOD::QIN, 300);
    StoredVersion(120);
    RunPreload();

    EXPECT_EQ(store->LoadFloat("TQ_Data_HAN", "playedSecs"), 900.f);
    // The god file must come from the same numbered game as the main file; index 0 would give 500
    // gold here instead of 900.
    EXPECT_EQ(store->LoadIntList("TQ_Data_HANGDHAN", "int_list"),
              store->LoadIntList("TQ_Data3GDHAN", "int_list"));
    EXPECT_EQ(store->LoadFloat("TQ_Data_QIN", "playedSecs"), 300.f);
    EXPECT_TRUE(store->FileExists("TQ_Data_QINGDHAN"));
    // HAN's game is the one at index 0, although QIN's was the last one stored.
    EXPECT_EQ(isp->lastPlayedGodInOldAutosave, GOD::HAN);
    // The numbered files stay.
    for (const char* f : {"TQ_Data0", "TQ_Data2", "TQ_Data3", "TQ_Data3GDHAN"})
        EXPECT_TRUE(store->FileExists(f)) << f;
}

TEST_F(MigrationTest, AShorterPlayedCopyDoesNotReplaceTheGodsGame) {
    OldGame(1, GOD::HAN, 400);
    Play(GOD::HAN);
    // The god's own game has 800 seconds against 400 in the numbered one, so the copy must be
    // refused.
    gdc->playedSecs = 800;
    ASSERT_TRUE(gdc->SaveGameData());
    StoredVersion(120);
    te::LogCapture log;
    migration = nullptr;
    RunPreload();
    EXPECT_EQ(store->LoadFloat("TQ_Data_HAN", "playedSecs"), 800.f);
    EXPECT_TRUE(log.Contains(
        "Played secs of copy_from file is shorter than that of copy_to file -> not copied"));
    // Only index 1 was written. A missing index is passed over and the migration still runs to its
    // end.
    EXPECT_TRUE(log.Contains("★TQ_Data4 does not exist. -> skipping"));
    EXPECT_TRUE(log.Contains("★★★Data Migration Complete!"));
}

TEST_F(MigrationTest, TheOldAutosavedGodIsOfferedOnceAfterTheMigration) {
    OldGame(0, GOD::YAMATO, 10);
    StoredVersion(120);
    RunPreload();
    ASSERT_EQ(isp->lastPlayedGodInOldAutosave, GOD::YAMATO);
    migration->OnButtonMigrateDataOK();
    h.Seconds(0.5);

    te::LogCapture log;
    // The new main scene takes the god over from `isp` and sets the parameter back to NONE, so it
    // cannot override a later choice.
    Reopen();
    EXPECT_EQ(gdc->lastAutoSavedGod, GOD::YAMATO);
    EXPECT_TRUE(log.Contains("Updated Auto-saved God to YAMATO"));
    EXPECT_EQ(isp->lastPlayedGodInOldAutosave, GOD::NONE);

    // Once the player has played another god, the next start resumes that one.
    Play(GOD::HAN);
    // Saving in main mode records HAN in the settings, which decide from now on.
    ASSERT_TRUE(gdc->SaveGameData());
    Reopen();
    EXPECT_EQ(gdc->lastAutoSavedGod, GOD::HAN);
}

TEST_F(MigrationTest, CopyingRenamesEveryFileOfTheNumberedGame) {
    OldGame(2, GOD::QIN, 10);
    te::LogCapture log;
    // The controller is put into the main scene and called directly, so no stored version takes
    // part.
    tg::DataMigrationMBController& m =
        *h.scene().AddBehaviour<tg::DataMigrationMBController>(h.scene().CreateNode("Migration"));
    EXPECT_FALSE(m.CopySavedDataFromIndexToGod(4));
    EXPECT_TRUE(log.Contains("<COPY ERROR> TQ_Data4 does not exist!"));
    // Only the index is passed; the target god is the player named in the numbered game, here QIN.
    // The prefix "TQ_Data2" becomes "TQ_Data_QIN" and the rest of each file name stays.
    ASSERT_TRUE(m.CopySavedDataFromIndexToGod(2));
    EXPECT_EQ(store->ListFiles("TQ_Data_QIN*").size(), store->ListFiles("TQ_Data2*").size());
    EXPECT_TRUE(store->FileExists("TQ_Data_QINGDHAN"));
    EXPECT_TRUE(log.Contains("<COPY> Copied file: TQ_Data2GDHAN -> TQ_Data_QINGDHAN"));
}

TEST_F(MigrationTest, TheVersion140NoticeIsForVersionsOneTo139) {
    auto* notice = h.scene().AddBehaviour<tg::Version140UpdateMsgBoxController>(
        h.scene().CreateNode("Notice"));
    notice->gdc = gdc;
    // Tests both sides of each limit: 0 and 1, then 139 and 140.
    for (const auto& [version, shown] :
         std::vector<std::pair<int32_t, bool>>{{0, false}, {1, true}, {139, true}, {140, false}}) {
        gdc->savedFileGameVersion = version;
        EXPECT_EQ(notice->CheckAndOpen(), shown) << version;
    }
}

TEST(SaveTextsTest, DateTimeAndPlayedTimeInBothLanguages) {
    using tg::SaveTexts;
    struct DateCase {
        te::LocalDateTime t;
        const char* ja;
        const char* en;
    };
    // Minutes are padded to two digits and hours are not, and seconds are dropped. In English,
    // hour 0 becomes 12 AM, 12 stays 12 PM and 23 becomes 11 PM.
    for (const DateCase& c : {
             DateCase{{2026, 12, 23, 9, 5, 0}, "2026年12月23日 9:05", "12/23/2026 9:05 AM"},
             DateCase{{2027, 1, 2, 0, 0, 0}, "2027年1月2日 0:00", "1/2/2027 12:00 AM"},
             DateCase{{2027, 7, 4, 12, 30, 59}, "2027年7月4日 12:30", "7/4/2027 12:30 PM"},
             DateCase{{2027, 7, 4, 23, 59, 0}, "2027年7月4日 23:59", "7/4/2027 11:59 PM"},
         }) {
        EXPECT_EQ(SaveTexts::SavedDateTimeText(c.t, true), c.ja);
        EXPECT_EQ(SaveTexts::SavedDateTimeText(c.t, false), c.en);
    }
    struct PlayCase {
        float secs;
        const char* ja;
        const char* en;
    };
    // Parts of a minute are cut off, so 59.9 seconds give 0 minutes. Hours do not roll over into
    // days: 90061 is 25 * 3600 + 61, shown as 25 hours and 1 minute.
    for (const PlayCase& c :
         {PlayCase{3599, "0時間59分", "0 hr.  59 min."},
          PlayCase{3600, "1時間0分", "1 hr.  0 min."}, PlayCase{59.9f, "0時間0分", "0 hr.  0 min."},
          PlayCase{90061, "25時間1分", "25 hr.  1 min."}}) {
        EXPECT_EQ(SaveTexts::PlayedTimeText(c.secs, true), c.ja);
        EXPECT_EQ(SaveTexts::PlayedTimeText(c.secs, false), c.en);
    }
}

TEST_F(MigrationTest, StoredTextsAreEmptyWhenTheValueIsMissing) {
    // The save takes its date from the device clock, so fixing it makes the text predictable.
    h.device.now = {2026, 3, 4, 15, 7, 0};
    Play(GOD::HAN);
    // 3725 is 3600 + 2 * 60 + 5, hence 1 hour and 2 minutes.
    gdc->playedSecs = 3725;
    ASSERT_TRUE(gdc->SaveGameData());
    EXPECT_EQ(tg::SaveTexts::SavedDateTimeText(*store, "TQ_Data_HAN", false), "3/4/2026 3:07 PM");
    EXPECT_EQ(tg::SaveTexts::PlayedTimeText(*store, "TQ_Data_HAN", true), "1時間2分");
    // Nothing was saved under "TQ_Data1"; the overloads that read the store then give an empty
    // text rather than a zero date or time.
    EXPECT_EQ(tg::SaveTexts::SavedDateTimeText(*store, "TQ_Data1", true), "");
    EXPECT_EQ(tg::SaveTexts::PlayedTimeText(*store, "TQ_Data1", false), "");
}

}  // namespace
}  // namespace persistence
