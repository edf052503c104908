// Leaving the app: going to the background or quitting saves the game when that is safe, the
// settings always, and play time stands still while the app is away.
#include "tests/flow/FrontDoorFixture.h"

namespace flow {
namespace {

TEST_F(FrontDoor, GoingToTheBackgroundSavesTheRunningGameAndStopsPlayTime) {
    Launch({GOD::HAN, tg::GAME_LEVEL::NORMAL, false});
    h.Seconds(3.0);
    tg::GameDataController* g = gdc();
    ASSERT_EQ(g->currentGameMode, tg::GAME_MODE::MAIN);
    g->playerGodData->gold = 456;
    // The handler is called directly and no frame runs before the store is read, so the save must
    // be complete when the call returns. Work put off to a later frame would fail here.
    g->OnApplicationPause(true);
    EXPECT_TRUE(store->FileExists("TQ_Data_HAN"));
    // Gold stands at index 3 of the god's list, which has a file of its own, named after the save
    // and then the god.
    EXPECT_EQ(store->LoadIntList("TQ_Data_HANGDHAN", "int_list")->at(3), 456);
    EXPECT_EQ(store->LoadInt("TQ_Data_SV", "lastAutoSavedGod"), static_cast<int>(GOD::HAN));
    // Taken while away: five seconds of frames must add nothing to it. The 0.9 below leaves room
    // for rounding over the one second played after the return.
    const float played = g->playedSecs;
    h.Seconds(5.0);
    EXPECT_FLOAT_EQ(g->playedSecs, played);
    g->OnApplicationPause(false);
    h.Seconds(1.0);
    EXPECT_GT(g->playedSecs, played + 0.9f);
}

TEST_F(FrontDoor, LeavingWhereAGameSaveIsNotSafeKeepsTheLastAutomaticSave) {
    struct Case {
        const char* what;
        std::function<void(tg::GameDataController&)> set;
        bool quit;
    };
    const Case cases[] = {
        {"a quit during a battle",
         [](tg::GameDataController& g) { g.currentGameMode = tg::GAME_MODE::BATTLE; }, true},
        {"the background during a battle",
         [](tg::GameDataController& g) { g.currentGameMode = tg::GAME_MODE::BATTLE; }, false},
        {"a quit during a load", [](tg::GameDataController& g) { g.ShowLoadingText(); }, true},
        {"a quit in select mode",
         [](tg::GameDataController& g) { g.currentGameMode = tg::GAME_MODE::SELECT; }, true},
        {"a quit with the player's god gone",
         [](tg::GameDataController& g) { g.playerGodData->SetToDead(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new launch gives the case a running game again, but the store is shared by the cases,
        // so the save with 111 gold is made anew below.
        Launch({GOD::HAN, tg::GAME_LEVEL::NORMAL, false});
        h.Seconds(3.0);
        tg::GameDataController* g = gdc();
        g->playerGodData->gold = 111;
        ASSERT_TRUE(g->SaveGameData());
        const auto saved = store->LoadIntList("TQ_Data_HANGDHAN", "int_list");
        const auto savedAt = store->LoadDateTime("TQ_Data_HAN", "gameSavedDateTime");
        // 999 exists in memory alone. If leaving wrote the game, index 3 of the list would turn
        // from 111 to 999 and no longer match `saved`.
        g->playerGodData->gold = 999;
        g->tutorialsShownList = {tg::TUTORIAL::WELCOME};
        c.set(*g);
        if (c.quit)
            g->OnApplicationQuit();
        else
            g->OnApplicationPause(true);
        EXPECT_EQ(store->LoadIntList("TQ_Data_HANGDHAN", "int_list"), saved);
        EXPECT_EQ(store->LoadDateTime("TQ_Data_HAN", "gameSavedDateTime"), savedAt);
        EXPECT_EQ(store->LoadInt("TQ_Data_SV", "lastAutoSavedGod"), static_cast<int>(GOD::HAN));
        // The settings were saved all the same.
        EXPECT_EQ(store->LoadIntList("TQ_Data_SV", "tutorialsShownList"),
                  std::vector<int32_t>{static_cast<int32_t>(tg::TUTORIAL::WELCOME)});
        g->OnApplicationPause(false);
    }
}

}  // namespace
}  // namespace flow
