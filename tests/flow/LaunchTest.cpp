// The game from its launch, played through taps only: the preload, the title, select mode and
// the first command; resuming an automatic save; the migration of an old numbered save.
#include "tests/flow/FrontDoorFixture.h"

#include "engine/ui/PressTarget.h"
#include "game/persistence/SavedGameIO.h"

namespace flow {
namespace {

// Taps the middle of the parameter dialog's frame, where a player taps to stop the counter.
void TapFrame(talvenor::testing::Harness& h) {
    te::Node* frame = h.Find("paramFrame");
    ASSERT_NE(frame, nullptr);
    h.TapScreen(h.ScreenPointOf(*frame));
    h.Frames(3);
}

// Plays from launch to a new game as HAN on NORMAL and the first command; leaves main mode
// running with the command under way.
void NewGameThroughTaps(FrontDoor& t, talvenor::testing::Harness& h, GOD god) {
    ASSERT_TRUE(t.PressWhenReady("titleSkip"));
    ASSERT_TRUE(t.PressWhenReady("titleStart"));
    ASSERT_TRUE(t.PressWhenReady("startNewGame", 3));
    ASSERT_TRUE(t.PressWhenReady("Choose Box: " + tg::ToName(god)));
    ASSERT_TRUE(t.PressWhenReady("chooserChoose"));
    h.Seconds(0.5);
    for (int i = 0; i < 4; ++i) TapFrame(h);
    ASSERT_TRUE(t.PressWhenReady("paramFix"));
    ASSERT_TRUE(t.PressWhenReady("levelNormal"));
    ASSERT_TRUE(t.PressWhenReady("levelStart"));
}

TEST_F(FrontDoor, FromLaunchToTheFirstCommandThroughTapsOnly) {
    Launch();
    EXPECT_EQ(SceneName(), tg::kTitleScene);
    NewGameThroughTaps(*this, h, GOD::HAN);
    h.Seconds(3.0);
    tg::GameDataController* g = gdc();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->currentGameMode, tg::GAME_MODE::MAIN);
    EXPECT_EQ(g->playerGod, GOD::HAN);
    EXPECT_EQ(g->gameLevel, tg::GAME_LEVEL::NORMAL);
    ASSERT_NE(g->playerGodData, nullptr);
    for (int32_t v :
         {g->playerGodData->territorialBattleOffense, g->playerGodData->chronicalBattleOffense,
          g->playerGodData->intellect, g->playerGodData->speed}) {
        EXPECT_GE(v, 59);
        EXPECT_LE(v, 109);
    }
    EXPECT_FLOAT_EQ(g->secsUntilNewGodAppearance, 1500.0f);
    EXPECT_NE(std::find(offered.begin(), offered.end(), tg::TUTORIAL::WELCOME), offered.end());
    // Every other living god got a grade.
    for (tg::GodData* gd : g->GetLiveGodDataList()) {
        if (gd == g->playerGodData) continue;
        EXPECT_NE(gd->godGrade, 0) << tg::ToName(gd->god);
    }

    // The first command: develop with the smallest amount.
    const int32_t gold = g->playerGodData->gold;
    ASSERT_TRUE(PressWhenReady("cmdDevelop"));
    ASSERT_TRUE(PressWhenReady("chooseBoxDevelopS"));
    ASSERT_TRUE(PressWhenReady("chooseBoxDevelopOK"));
    ASSERT_TRUE(PressWhenReady("mbDevelopOK"));
    h.Seconds(0.5);
    EXPECT_EQ(g->playerGodData->commandInProgress, tg::COMMAND::DEVELOP);
    EXPECT_LT(g->playerGodData->gold, gold);
    EXPECT_EQ(mainScenesBuilt, 1);
}

TEST_F(FrontDoor, FromLaunchToResumingTheAutomaticSave) {
    // A first run plays a turn of HAN, which saves itself.
    Launch({GOD::HAN, tg::GAME_LEVEL::HARD, false});
    h.Seconds(3.0);
    ASSERT_EQ(gdc()->playerGod, GOD::HAN);
    gdc()->playerGodData->gold = 432;
    gdc()->playedSecs = 4000;
    ASSERT_TRUE(gdc()->SaveGameData());
    gdc()->SaveSettings();

    // The next run, from its launch.
    h.runtime.LoadScene(tg::kPreloadScene);
    h.Frames(2);
    ASSERT_TRUE(PressWhenReady("titleSkip"));
    ASSERT_TRUE(PressWhenReady("titleStart"));
    h.Seconds(1.0);
    auto* start = Find<tg::GameStartMsgBoxController>();
    ASSERT_NE(start, nullptr);
    h.Seconds(1.0);
    EXPECT_TRUE(start->recoverDataExists);
    auto* label = h.Find("startResume")->FindChild("Label")->ShapeAs<te::TextShape>();
    EXPECT_EQ(label->text, "Resume Last Game\n(Han Dynasty)");
    ASSERT_TRUE(PressWhenReady("startResume"));
    h.Seconds(3.0);
    tg::GameDataController* g = gdc();
    EXPECT_EQ(g->currentGameMode, tg::GAME_MODE::MAIN);
    EXPECT_EQ(g->playerGod, GOD::HAN);
    EXPECT_EQ(g->gameLevel, tg::GAME_LEVEL::HARD);
    EXPECT_EQ(g->playerGodData->gold, 432);
    EXPECT_GE(g->playedSecs, 4000.0f);
}

TEST_F(FrontDoor, AnOldNumberedSaveIsMigratedAtLaunchAndResumed) {
    // A store written by version 1.2.0: only the numbered files, TQ_Data0 the automatic save.
    Launch({GOD::QIN, tg::GAME_LEVEL::EASY, false});
    h.Seconds(3.0);
    gdc()->playerGodData->gold = 321;
    ASSERT_TRUE(gdc()->SaveGameDataToFile("TQ_Data0"));
    gdc()->DeleteSavedData(GOD::QIN);
    ASSERT_TRUE(store->SaveInt("TQ_Data_SV", "versionNumber", 120));
    ASSERT_TRUE(store->SaveInt("TQ_Data_SV", "lastAutoSavedGod", 0));
    // The scene must not write this build's settings on its way out.
    h.runtime.Provide<te::IDeviceStore>(nullptr);
    h.runtime.LoadScene(tg::kPreloadScene);
    h.runtime.Provide<te::IDeviceStore>(store.get());
    h.Frames(2);

    EXPECT_EQ(SceneName(), tg::kPreloadScene);
    EXPECT_TRUE(store->FileExists("TQ_Data_QIN"));
    ASSERT_TRUE(PressWhenReady("mbDataMigrationOK"));
    h.Seconds(1.0);
    EXPECT_EQ(SceneName(), tg::kTitleScene);
    ASSERT_TRUE(PressWhenReady("titleSkip"));
    ASSERT_TRUE(PressWhenReady("titleStart"));
    h.Seconds(2.0);
    ASSERT_TRUE(PressWhenReady("startResume"));
    h.Seconds(3.0);
    EXPECT_EQ(gdc()->currentGameMode, tg::GAME_MODE::MAIN);
    EXPECT_EQ(gdc()->playerGod, GOD::QIN);
    EXPECT_EQ(gdc()->playerGodData->gold, 321);
    EXPECT_TRUE(store->FileExists("TQ_Data0"));
}

// The command line's shortcuts pass through the preload too: old saves are migrated first.
TEST_F(FrontDoor, ShortcutsRunThePreloadCheckFirst) {
    Launch({GOD::QIN, tg::GAME_LEVEL::EASY, false});
    h.Seconds(3.0);
    ASSERT_TRUE(gdc()->SaveGameDataToFile("TQ_Data0"));
    gdc()->DeleteSavedData(GOD::QIN);
    ASSERT_TRUE(store->SaveInt("TQ_Data_SV", "versionNumber", 120));
    ASSERT_TRUE(store->SaveInt("TQ_Data_SV", "lastAutoSavedGod", 0));
    h.runtime.Provide<te::IDeviceStore>(nullptr);
    tg::RegisterGameScenes(h.runtime, Content(), false, {GOD::NONE, tg::GAME_LEVEL::NORMAL, true});
    h.runtime.LoadScene(tg::kPreloadScene);
    h.runtime.Provide<te::IDeviceStore>(store.get());
    h.Frames(2);
    EXPECT_TRUE(store->FileExists("TQ_Data_QIN"));
    ASSERT_TRUE(PressWhenReady("mbDataMigrationOK"));
    h.Seconds(4.0);
    // Straight into the migrated game, no title on the way.
    EXPECT_EQ(SceneName(), tg::kMainScene);
    EXPECT_EQ(gdc()->currentGameMode, tg::GAME_MODE::MAIN);
    EXPECT_EQ(gdc()->playerGod, GOD::QIN);
}

TEST_F(FrontDoor, EveryScenePlaysUnderItsOwnNameAndUnknownNamesGoNowhere) {
    Launch();
    for (const char* name : {tg::kPreloadScene, tg::kTitleScene, tg::kMainScene, tg::kEndingScene})
        EXPECT_TRUE(h.runtime.HasScene(name)) << name;
    EXPECT_FALSE(h.runtime.HasScene("Title"));
    EXPECT_FALSE(h.runtime.HasScene("Main"));
    // A scene name nobody registered is an error, not a trip to the title.
    h.runtime.LoadScene(tg::kEndingScene);
    h.Frames(2);
    ASSERT_EQ(SceneName(), tg::kEndingScene);
    h.runtime.LoadScene("Credits");
    h.Frames(2);
    EXPECT_EQ(SceneName(), tg::kEndingScene);
    // The ending plays its story before it offers the way back.
    ASSERT_TRUE(PressWhenReady("endingToTitle", 90));
    h.Seconds(1);
    EXPECT_EQ(SceneName(), tg::kTitleScene);
}

}  // namespace
}  // namespace flow
