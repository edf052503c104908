/*
 * Checks that a saved game comes back the same in a newly built scene, and which files each save,
 * load and deletion touches. Tests set up state, save it and usually call `Reopen` before loading,
 * so that a value can only have come from the store and not from objects still in memory. Some
 * change single records between the save and the load to see how damaged data is handled. The
 * player's automatic save goes to a file named after the god, numbered slots have their own files,
 * and the settings are kept in "TQ_Data_SV".
 */
#include <climits>
#include <optional>

#include "tests/persistence/PersistenceWorld.h"

#include "game/persistence/SavedGameIO.h"
#include "game/persistence/SettingsFile.h"

namespace persistence {
namespace {

class RoundTripTest : public PersistenceTest {};

TEST_F(RoundTripTest, ARunningGameComesBackFieldByField) {
    SetUpRunningGame();
    ASSERT_TRUE(gdc->SaveGameData());
    // Taken with no frame in between, so it is the state that was just written.
    const GameState saved = Capture(*gdc);
    // Exactly one rectangle also means that the gods and the table agree; `Capture` would have
    // added a second entry otherwise.
    ASSERT_EQ(saved.expanding.size(), 1u);
    // Makes sure there is an enhanced item to restore; two empty names would compare equal and
    // prove nothing.
    ASSERT_EQ(saved.gods.at(GOD::ATHENS).enhancing, FirstItemOf(tg::ITEM_TYPE::WEAPON)->name);

    Reopen();
    EXPECT_NE(Capture(*gdc), saved);  // a fresh scene really is different
    EXPECT_TRUE(gdc->LoadGameData(GOD::HAN, false));
    const GameState loaded = Capture(*gdc);

    // Compared one by one, although `GameState` has an equality operator, so that a failure names
    // the field and the god.
    EXPECT_EQ(loaded.gameLevel, saved.gameLevel);
    EXPECT_EQ(loaded.playerGod, saved.playerGod);
    EXPECT_EQ(loaded.playedSecs, saved.playedSecs);
    EXPECT_EQ(loaded.passedMainSceneSecs, saved.passedMainSceneSecs);
    EXPECT_EQ(loaded.secsUntilNewGodAppearance, saved.secsUntilNewGodAppearance);
    for (const auto& [god, state] : saved.gods) {
        SCOPED_TRACE(tg::ToName(god));
        const GodState& back = loaded.gods.at(god);
        EXPECT_EQ(back.label, state.label);
        EXPECT_EQ(back.nameEnglish, state.nameEnglish);
        EXPECT_EQ(back.nameJapanese, state.nameJapanese);
        EXPECT_EQ(back.enhancing, state.enhancing);
        EXPECT_EQ(back.floats, state.floats);
        EXPECT_EQ(back.ints, state.ints);
    }
    EXPECT_EQ(loaded.items, saved.items);
    EXPECT_EQ(loaded.recoverSecs, saved.recoverSecs);
    EXPECT_EQ(loaded.normal, saved.normal);
    EXPECT_EQ(loaded.expanding, saved.expanding);
    EXPECT_EQ(loaded.clearedGods, saved.clearedGods);
    EXPECT_EQ(loaded.tutorials, saved.tutorials);
    EXPECT_EQ(loaded.orbs, saved.orbs);
    EXPECT_EQ(loaded.networkID, saved.networkID);
    // Compared with the god instead of `saved`: the expected value is the player whose game was
    // saved last.
    EXPECT_EQ(loaded.lastAutoSavedGod, static_cast<int32_t>(GOD::HAN));
    // The pointer must lead to the god of the new scene, not merely name the same god.
    EXPECT_EQ(gdc->playerGodData, God(GOD::HAN));
    // The second argument was false, so the load must not ask for main mode.
    EXPECT_EQ(flow.starts, 0);
    EXPECT_EQ(gdc->savedFileGameVersion, tg::kVersionNumber);
}

TEST_F(RoundTripTest, TheLoadedGameRunsOn) {
    SetUpRunningGame();
    ASSERT_TRUE(gdc->SaveGameData());
    Reopen();
    ASSERT_TRUE(gdc->LoadGameData(GOD::HAN, false));
    h.Frames(1);

    // The colonization completes into territory, the enhancement raises the sword and the
    // parameter enhancement adds what was paid for before the save.
    tg::GodData* qin = God(GOD::QIN);
    ASSERT_EQ(qin->commandInProgress, COMMAND::ENH_PARAMETER);
    // The starting values are read after the load, so the checks below measure only what the
    // running game adds.
    const int32_t terr = qin->territorialBattleOffense, intl = qin->intellect, speed = qin->speed,
                  chrn = qin->chronicalBattleOffense;
    tg::GodData* rome = God(GOD::ROMAN_EMP);
    // A copy, because the growing rectangle may be gone or replaced by the time it is checked.
    const auto growing = RectOf(*rome->expandingORCObject);
    tg::ItemData* sword = God(GOD::ATHENS)->enhancingItemData;
    ASSERT_NE(sword, nullptr);
    // Keeps the player busy for far longer than the 20 seconds below, so the player's turn does
    // not come up and hold the game while the other gods' commands run.
    gdc->playerGodData->commandInProgress = COMMAND::DEVELOP;
    gdc->playerGodData->secsLeftUntilNextCommand = 1000;
    // Longer than every saved remainder: 17.25 seconds for Rome, 12.5 for Athens and 6.5 for Qin.
    h.Seconds(20);
    EXPECT_FALSE(gdc->TimeFlowHalted());
    // Rome may well colonize again at once; the range it was growing must be its own now.
    bool covered = false;
    // Looks for territory that contains the grown range rather than equals it, since it may have
    // become part of a larger one. For a range from 10 to 40, territory from 0 to 40 counts and
    // from 20 to 40 does not.
    for (tg::OccupiedRegionController* o : rome->GetNormalORCList())
        covered |= o->occupiedRegionID == static_cast<tg::REGION_ID>(std::get<0>(growing)) &&
                   o->fromYear <= std::get<2>(growing) && o->toYear >= std::get<3>(growing);
    EXPECT_TRUE(covered);
    // The saved grade was A, and one completed enhancement raises it by one step.
    EXPECT_EQ(sword->offense, tg::GRADE::S);
    // The increases are the 3, 0, 2 and 1 set up before the save, each limited by the god's
    // maximum.
    EXPECT_EQ(qin->territorialBattleOffense, std::min(terr + 3, qin->maxTerritorialBattleOffense));
    EXPECT_EQ(qin->chronicalBattleOffense, chrn);
    EXPECT_EQ(qin->intellect, std::min(intl + 2, qin->maxIntellect));
    EXPECT_EQ(qin->speed, std::min(speed + 1, qin->maxSpeed));
    // The dead god stayed dead and the created god alive.
    EXPECT_EQ(God(GOD::CARTHAGE)->commandInProgress, COMMAND::DEAD);
    EXPECT_NE(God(GOD::NEWGOD_2)->commandInProgress, COMMAND::DEAD);
}

TEST_F(RoundTripTest, MainModeStartsOnlyWhenAskedAndSlotsAreSeparateFiles) {
    SetUpRunningGame();
    ASSERT_TRUE(gdc->SaveGameData());
    const float autosaved = gdc->playedSecs;
    // Changed between the two saves, so the played time tells which file a load has read.
    gdc->playedSecs = 9999;
    ASSERT_TRUE(gdc->SaveGameData(2));
    EXPECT_EQ(store->LoadFloat("TQ_Data_HAN", "playedSecs"), autosaved);
    EXPECT_EQ(store->LoadFloat("TQ_Data2", "playedSecs"), 9999.f);
    // A game is spread over several files: the slot's name alone for the main data, with "GD" and
    // the god's name for each god, and with "ID" and the item's name for each item.
    EXPECT_TRUE(store->FileExists("TQ_Data2GDHAN"));
    EXPECT_TRUE(store->FileExists("TQ_Data2ID" + gdc->itemList->itemDataList.front()->name));

    // Without a second argument a slot load does not start main mode.
    EXPECT_TRUE(gdc->LoadGameData(2));
    EXPECT_EQ(flow.starts, 0);
    EXPECT_EQ(gdc->playedSecs, 9999.f);
    EXPECT_TRUE(gdc->LoadGameData(GOD::HAN, true));
    EXPECT_EQ(flow.starts, 1);
    EXPECT_EQ(gdc->playedSecs, autosaved);
    // Slot 0 is the automatic save.
    gdc->playedSecs = 5;
    // Writes over the god's file of the earlier save instead of creating a "TQ_Data0".
    ASSERT_TRUE(gdc->SaveGameData(0));
    EXPECT_EQ(store->LoadFloat("TQ_Data_HAN", "playedSecs"), 5.f);
    EXPECT_FALSE(store->FileExists("TQ_Data0"));
}

TEST_F(RoundTripTest, ResumeLoadsTheLastAutoSavedGodAndStartsMainMode) {
    te::LogCapture log;
    // Nothing has been saved yet, so there is no god to resume, and the call must leave the flow
    // alone.
    gdc->RecoverLastGameData();
    EXPECT_TRUE(log.Contains("No last auto-saved god name! -> not loading"));
    EXPECT_EQ(flow.starts, 0);

    Play(GOD::QIN);
    God(GOD::QIN)->gold = 777;
    ASSERT_TRUE(gdc->SaveGameData());
    // The last god is read from the settings when the scene starts, so the resume below depends on
    // stored data only.
    Reopen();
    EXPECT_EQ(gdc->lastAutoSavedGod, GOD::QIN);
    gdc->RecoverLastGameData();
    EXPECT_TRUE(log.Contains("【RECOVER LOADING】"));
    EXPECT_EQ(flow.starts, 1);
    EXPECT_EQ(gdc->playerGod, GOD::QIN);
    EXPECT_EQ(God(GOD::QIN)->gold, 777);
}

// A god's game file that names nobody, another god or no god as the player's is edited or
// mixed up: resuming it would leave a half-loaded game or play one god on another's world.
TEST_F(RoundTripTest, ResumeRefusesAGameThatDoesNotNameItsOwnGod) {
    struct Case {
        const char* name;
        // An empty value stands for a record that is deleted, as opposed to one that holds a wrong
        // god.
        std::optional<int32_t> storedPlayerGod;
    };
    const Case cases[] = {
        {"nobody", static_cast<int32_t>(GOD::NONE)},
        {"another god", static_cast<int32_t>(GOD::ROMAN_EMP)},
        {"no record", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(GOD::QIN);
        God(GOD::QIN)->gold = 777;
        ASSERT_TRUE(gdc->SaveGameData());
        // Only this record changes. The rest of the file stays complete, so a refusal can come
        // from nothing else.
        if (c.storedPlayerGod)
            ASSERT_TRUE(store->SaveInt("TQ_Data_QIN", "playerGod", *c.storedPlayerGod));
        else
            ASSERT_TRUE(store->DeleteTag("TQ_Data_QIN", "playerGod"));
        Reopen();
        // The settings still name QIN, which means the resume really does reach the altered file.
        ASSERT_EQ(gdc->lastAutoSavedGod, GOD::QIN);
        const GOD before = gdc->playerGod;
        // `flow` is shared by all the cases, so the count is compared with its value before the
        // resume.
        const int starts = flow.starts;
        te::LogCapture log;
        EXPECT_FALSE(gdc->RecoverLastGameData());
        EXPECT_TRUE(log.Contains("not loaded")) << c.name;
        EXPECT_EQ(flow.starts, starts);
        EXPECT_EQ(gdc->playerGod, before);
        // The stored 777 must not show up: the game has to be refused before any of it reaches the
        // scene.
        EXPECT_NE(God(GOD::QIN)->gold, 777);
        // The checked load refuses the same file when it is called directly with the god.
        EXPECT_FALSE(gdc->LoadCheckedGameData(GOD::QIN, false));
    }
}

TEST_F(RoundTripTest, LoadingAMissingFileKeepsValuesAndClearsTheTable) {
    SetUpRunningGame();
    const GameState before = Capture(*gdc);
    // Slot 3 was never written in this test.
    EXPECT_FALSE(gdc->LoadGameData(3));
    // Not const, because the entries that are allowed to change are overwritten with the old
    // values before comparing.
    GameState after = Capture(*gdc);
    // The region amounts (and the economy ceilings with them) follow the now empty table and the
    // player's last command is forgotten; every other value stays.
    for (auto& [god, state] : after.gods) {
        // The positions are those of `Capture`: 4 is the economy, 23 the region amount and 11 the
        // previous command. Once they are levelled out, one comparison covers all other values of
        // the god.
        state.ints[4] = before.gods.at(god).ints[4];
        state.ints[23] = before.gods.at(god).ints[23];
        if (god == GOD::HAN) state.ints[11] = before.gods.at(god).ints[11];
        EXPECT_EQ(state, before.gods.at(god)) << tg::ToName(god);
    }
    EXPECT_EQ(after.playedSecs, before.playedSecs);
    EXPECT_TRUE(after.normal.empty());
    EXPECT_TRUE(after.expanding.empty());
}

TEST_F(RoundTripTest, SettingsSaveRecordsThePlayerOnlyInMainMode) {
    Play(GOD::YAMATO);
    gdc->currentGameMode = tg::GAME_MODE::SELECT;
    gdc->SaveSettings();
    // Outside main mode 0 is stored in place of the player's god, so a god merely being selected
    // is not resumed at the next start.
    EXPECT_EQ(store->LoadInt("TQ_Data_SV", "lastAutoSavedGod"), 0);
    gdc->currentGameMode = tg::GAME_MODE::MAIN;
    gdc->SaveSettings();
    EXPECT_EQ(store->LoadInt("TQ_Data_SV", "lastAutoSavedGod"), static_cast<int32_t>(GOD::YAMATO));
    EXPECT_EQ(store->LoadInt("TQ_Data_SV", "versionNumber"), tg::kVersionNumber);
    // An empty network ID is not written at all.
    EXPECT_FALSE(store->TagExists("TQ_Data_SV", "playerNetworkID"));
    // The date is written even though no orb has been obtained, with 1900 as its starting value.
    EXPECT_EQ(store->LoadDateTime("TQ_Data_SV", "dateTimeLastOrbObtained"),
              (te::LocalDateTime{1900, 1, 1, 0, 0, 0}));
}

// The frame cap is a setting of the device: 60 until changed, kept across starts of the scene,
// read by the window before any scene exists; a stored value out of range is refused and said.
TEST_F(RoundTripTest, TheFrameCapIsStoredWithTheSettings) {
    // Before the first save there is no record, which is told apart from a stored 0; the scene
    // uses the default meanwhile.
    EXPECT_FALSE(tg::SettingsFile::StoredFrameCap(*store));
    EXPECT_EQ(gdc->frameCap, tg::SettingsFile::kDefaultFrameCap);
    gdc->SaveSettings();
    EXPECT_EQ(tg::SettingsFile::StoredFrameCap(*store), 60);

    gdc->frameCap = 30;
    gdc->SaveSettings();
    Reopen();
    EXPECT_EQ(gdc->frameCap, 30);
    EXPECT_EQ(tg::SettingsFile::StoredFrameCap(*store), 30);

    // Both limits are accepted and their neighbours -1 and 1001 refused; the lowest integer checks
    // the far end.
    const struct {
        int32_t stored;
        bool accepted;
    } cases[] = {{0, true}, {1000, true}, {-1, false}, {1001, false}, {INT32_MIN, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Neither the default of 60 nor one of the cases, so a refused value must visibly leave
        // the current cap in place rather than reset it.
        gdc->frameCap = 30;
        ASSERT_TRUE(store->SaveInt("TQ_Data_SV", "frameCap", c.stored));
        te::LogCapture log;
        EXPECT_EQ(tg::SettingsFile::StoredFrameCap(*store),
                  c.accepted ? std::optional<int32_t>(c.stored) : std::nullopt);
        gdc->LoadSettings();
        EXPECT_EQ(gdc->frameCap, c.accepted ? c.stored : 30);
        // Compares two truth values: the message has to appear for a refused cap and must be
        // absent for an accepted one.
        EXPECT_EQ(log.Contains("[ERROR] TQ_Data_SV?tag=frameCap: a frame cap of " +
                               std::to_string(c.stored) + " is not 0 to 1000"),
                  !c.accepted);
    }
}

TEST_F(RoundTripTest, DeletingOneGodsGameLeavesEveryOtherFile) {
    // The two names share the beginning "TQ_Data_ROMAN_", so a deletion that matched too widely
    // would take the other god's files as well.
    Play(GOD::ROMAN_EMP);
    ASSERT_TRUE(gdc->SaveGameData());
    Play(GOD::ROMAN_REP);
    ASSERT_TRUE(gdc->SaveGameData());
    ASSERT_TRUE(gdc->SaveGameData(1));
    // Counted before the deletion. Slot 1 holds the same god's game but does not match this
    // pattern.
    const size_t perGame = store->ListFiles("TQ_Data_ROMAN_REP*").size();

    te::LogCapture log;
    gdc->DeleteSavedData(GOD::ROMAN_EMP);
    EXPECT_TRUE(store->ListFiles("TQ_Data_ROMAN_EMP*").empty());
    EXPECT_EQ(store->ListFiles("TQ_Data_ROMAN_REP*").size(), perGame);
    EXPECT_TRUE(store->FileExists("TQ_Data1"));
    EXPECT_TRUE(log.Contains("Data Deleted: TQ_Data_ROMAN_EMPGDHAN"));

    // The index deletion takes the main files only; their god and item files stay.
    gdc->DeleteAllSavedData();
    EXPECT_FALSE(store->FileExists("TQ_Data_SV"));
    EXPECT_FALSE(store->FileExists("TQ_Data1"));
    EXPECT_TRUE(store->FileExists("TQ_Data1GDHAN"));
    EXPECT_TRUE(log.Contains("TQ_Data2 does not exits"));

    // Removes what the deletion by index left under "TQ_Data_", including the god and item files,
    // and sets the version held in memory to 0.
    gdc->DeleteAllSavedDataGod();
    EXPECT_TRUE(store->ListFiles("TQ_Data_*").empty());
    EXPECT_EQ(gdc->versionNumber, 0);
}

}  // namespace
}  // namespace persistence

namespace persistence {
namespace {

TEST_F(RoundTripTest, ThePlayersTurnEndSavesTheGame) {
    Play(GOD::HAN);
    gdc->UpdateAllGodRegionAmount();
    tg::GodData* han = God(GOD::HAN);
    han->gold = 300;
    han->heart = 50;
    han->goldToConsumeInThisCommand = 50;
    han->Develop();
    ASSERT_EQ(han->commandInProgress, COMMAND::DEVELOP);
    // The scene's gods have no parameters before a new game sets them up; give it a length.
    han->secsLeftUntilNextCommand = han->totalSecsPerCommand = 2;
    // Nothing is saved while the command runs, whatever the other gods do meanwhile.
    h.Seconds(0.5);
    EXPECT_FALSE(store->FileExists("TQ_Data_HAN"));

    h.Seconds(2);
    ASSERT_EQ(han->commandInProgress, COMMAND::NONE);
    ASSERT_TRUE(store->FileExists("TQ_Data_HAN"));
    // The automatic save at the end of the turn records the player in the settings too, so a
    // resume would find this game.
    EXPECT_EQ(store->LoadInt("TQ_Data_SV", "lastAutoSavedGod"), static_cast<int32_t>(GOD::HAN));
    // The stored list has the economy at position 4 and the command at position 10, as in
    // `Capture`.
    const auto ints = store->LoadIntList("TQ_Data_HANGDHAN", "int_list");
    ASSERT_TRUE(ints);
    EXPECT_EQ((*ints)[4], han->economy);
    // The save comes after the command has been cleared, so a loaded game begins with the player
    // free to choose rather than in a finished command.
    EXPECT_EQ((*ints)[10], static_cast<int32_t>(COMMAND::NONE));
}

}  // namespace
}  // namespace persistence

namespace persistence {
namespace {

TEST_F(RoundTripTest, NewGamePlusCarriesStrengthNamesAndItemsWithoutOwners) {
    SetUpRunningGame();
    tg::GodData* han = God(GOD::HAN);
    // Values unlike those of a fresh scene, so each one carried over can be recognised.
    han->intellect = 111;
    han->maxSpeed = 222;
    han->commandInProgress = COMMAND::DEVELOP;
    han->fromYear = -300;
    han->nameEnglish = "Later Han";
    ASSERT_TRUE(gdc->SaveGameData());

    Reopen();
    tg::GodData* fresh = God(GOD::HAN);
    // Remembered before the load, because the first year must stay the new scene's own and not
    // become the saved -300.
    const int32_t freshFromYear = fresh->fromYear;
    te::LogCapture log;
    ASSERT_TRUE(tg::SavedGameIO::LoadForNewGamePlus(*gdc, *fresh, *store));
    EXPECT_TRUE(log.Contains("Loading for new game plus: <TQ_Data_HANGDHAN>"));
    EXPECT_EQ(fresh->intellect, 111);
    EXPECT_EQ(fresh->maxSpeed, 222);
    // The gold set by `SetUpRunningGame`.
    EXPECT_EQ(fresh->gold, 432);
    EXPECT_EQ(fresh->nameEnglish, "Later Han");
    EXPECT_EQ(fresh->commandInProgress, COMMAND::NONE);
    EXPECT_EQ(fresh->fromYear, freshFromYear);
    // Fetched again from the new scene. In the saved game this sword belonged to Athens; its
    // proficiency is carried over, its owner is not.
    tg::ItemData* sword = FirstItemOf(tg::ITEM_TYPE::WEAPON);
    EXPECT_EQ(sword->proficiency, 321);
    EXPECT_EQ(sword->ownerGod, GOD::NONE);
    // Only HAN's game was saved. QIN appears in it as another god but has no game of its own, so
    // there is nothing to carry over.
    EXPECT_FALSE(tg::SavedGameIO::LoadForNewGamePlus(*gdc, *God(GOD::QIN), *store));
}

}  // namespace
}  // namespace persistence

namespace persistence {
namespace {

TEST_F(RoundTripTest, APreviewReadsAGodWithoutRenamingIt) {
    SetUpRunningGame();
    ASSERT_TRUE(gdc->SaveGameData(3));
    te::Node* node = h.scene().CreateNode("SlotPreview");
    // A loose god outside the controller's list, so the preview cannot disturb the running game's
    // gods.
    auto* preview = h.scene().AddBehaviour<tg::GodData>(node);
    // Chooses which god's data is read from the slot, so it must be set before the preview.
    preview->god = GOD::NEWGOD_2;
    tg::DeviceStoreGameFile slot(*store, "TQ_Data3");
    tg::SavedGameIO::PreviewGod(*preview, slot, gdc->itemList);
    // A full load gives the node its saved label; the preview fills in the data but keeps the
    // node's own name.
    EXPECT_EQ(node->name(), "SlotPreview");
    EXPECT_EQ(preview->nameEnglish, "Avalon");
    EXPECT_EQ(preview->imageGod, GOD::CARTHAGE);
    EXPECT_EQ(preview->heart, 40);
}

}  // namespace
}  // namespace persistence
