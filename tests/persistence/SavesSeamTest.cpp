#include <gtest/gtest.h>

#include <string>

#include "game/persistence/DeviceGameSaves.h"
#include "game/persistence/SavedGameIO.h"
#include "game/persistence/SettingsFile.h"
#include "tests/persistence/PersistenceWorld.h"

namespace persistence {

// A controller without its saves (a world built without the saved-game format) stores and reads
// nothing and never reports a save, a load or a deletion that did not happen: the games already
// on the device and the running scene stay as they were.
TEST_F(PersistenceTest, WithoutItsSavesTheControllerTouchesNothingAndSaysSo) {
    SetUpRunningGame();
    ASSERT_TRUE(gdc->SaveGameData());
    ASSERT_TRUE(gdc->SaveGameDataES3());
    ASSERT_TRUE(gdc->SavePasscodeES3(4321));
    const std::string file = tg::GameDataController::GetSavedDataFileName(GOD::HAN);
    const auto savedAt = store->LoadDateTime(file, tg::SavedGameIO::kGameSavedDateTime);
    ASSERT_TRUE(savedAt.has_value());
    const GameState before = Capture(*gdc);

    gdc->SetGameSaves(nullptr);
    gdc->orbAmount = 99;
    gdc->SaveSettings();
    EXPECT_FALSE(gdc->SaveGameData());
    EXPECT_FALSE(gdc->SaveGameData(2));
    EXPECT_FALSE(gdc->SaveGodData(file));
    EXPECT_FALSE(gdc->SavedDataExists(GOD::HAN));
    EXPECT_FALSE(gdc->LoadGameData(GOD::HAN, true));
    EXPECT_FALSE(gdc->DeleteSavedData(GOD::HAN));
    gdc->DeleteAllSavedData();
    gdc->DeleteAllSavedDataGod();
    std::string problem;
    EXPECT_FALSE(gdc->LoadCheckedGameData(GOD::HAN, true, &problem));
    EXPECT_EQ(problem, "no saves in this world");
    problem.clear();
    EXPECT_FALSE(gdc->LoadNewGamePlusGodData(&problem));
    EXPECT_EQ(problem, "no saves in this world");
    std::string error;
    EXPECT_FALSE(gdc->CheckGameDataES3(transfer, error));
    EXPECT_EQ(error, "no saves in this world");
    error.clear();
    EXPECT_FALSE(gdc->LoadGameDataES3(transfer, "", error));
    EXPECT_EQ(error, "no saves in this world");
    EXPECT_FALSE(gdc->SaveGameDataES3());
    EXPECT_FALSE(gdc->LoadGameDataES3());
    EXPECT_EQ(gdc->GetPasscodeES3(""), -1);
    EXPECT_EQ(flow.starts, 0);

    // Nothing on the device changed: the game, the slot that was never written, the settings.
    EXPECT_EQ(store->LoadDateTime(file, tg::SavedGameIO::kGameSavedDateTime), savedAt);
    EXPECT_FALSE(store->FileExists(tg::GameDataController::GetSlotFileName(2)));
    EXPECT_EQ(store->LoadInt(tg::SettingsFile::kFileName, tg::SettingsFile::kOrbAmount), 7);
    gdc->orbAmount = before.orbs;
    EXPECT_EQ(Capture(*gdc), before);

    // Installed again, the same controller finds every game where it was.
    tg::DeviceGameSaves::InstallOn(*gdc);
    EXPECT_TRUE(gdc->SavedDataExists(GOD::HAN));
    EXPECT_EQ(gdc->GetPasscodeES3(""), 4321);
    EXPECT_TRUE(gdc->LoadCheckedGameData(GOD::HAN, true, &problem)) << problem;
    EXPECT_EQ(Capture(*gdc), before);
}

}  // namespace persistence
