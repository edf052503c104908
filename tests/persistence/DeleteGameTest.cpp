#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/flow/NewGameSetup.h"
#include "game/mainscene/MainSceneController.h"
#include "game/mainscene/OthersBoxController.h"
#include "game/mainscene/PlayableSceneBuilder.h"
#include "game/ui/MessageBoxController.h"
#include "tests/persistence/PersistenceWorld.h"

namespace persistence {

// The playable main scene over a real store, as the player deletes the game of the god played.
class DeleteGame : public ::testing::Test {
  protected:
    Scratch dir;
    std::unique_ptr<tp::SqliteDeviceStore> real;
    std::unique_ptr<FailingStore> store;
    talvenor::testing::Harness h;
    tg::PlayableSceneParts parts;
    tg::GameDataController* gdc = nullptr;
    std::vector<std::string> loaded;
    const std::string pattern = "TQ_Data_ROMAN_REP*";

    void SetUp() override {
        te::StoreStatus status;
        real = tp::SqliteDeviceStore::Open(dir / "store.db", status);
        ASSERT_TRUE(real) << status.message;
        store = std::make_unique<FailingStore>(*real);
        h.runtime.Provide<te::IDeviceStore>(store.get());
        h.runtime.RegisterScene("Main", [this](te::Scene& s) {
            parts = tg::BuildPlayableMainScene(s, content(), false);
        });
        h.runtime.LoadScene("Main");
        h.Frames(1);
        gdc = parts.world.gdc;
        tg::NewGameSetup setup(*gdc, h.random);
        ASSERT_TRUE(setup.StartQuickNewGame(GOD::ROMAN_REP, tg::GAME_LEVEL::NORMAL));
        parts.msc->SwitchToMainMode();
        h.Frames(3);
        // The scene the deletion asks for is only noted: the old scene stays, as it does for
        // the rest of the frame in which a scene load is asked for.
        parts.othersBox->loadScene = [this](const std::string& name) { loaded.push_back(name); };
        ASSERT_TRUE(gdc->SaveGameData());
        ASSERT_FALSE(store->ListFiles(pattern).empty());
    }

    static const tg::GameContent& content() {
        static const tg::GameContent c = tg::LoadGameContent(TALVENOR_CONTENT_DIR);
        return c;
    }

    void OpenConfirmation() {
        ASSERT_TRUE(h.Press("cmdOthers")) << h.lastError();
        h.Seconds(1);
        ASSERT_TRUE(h.Press("othersDelete")) << h.lastError();
        h.Seconds(1);
    }
    void ConfirmDeletion() {
        OpenConfirmation();
        ASSERT_TRUE(h.Press("mbDeleteDataOK")) << h.lastError();
    }
};

TEST_F(DeleteGame, APendingAutomaticSaveCannotBringTheDeletedGameBack) {
    // Another god's game, whose name begins like this one's.
    ASSERT_TRUE(store->CopyFile("TQ_Data_ROMAN_REP", "TQ_Data_ROMAN_EMP"));
    OpenConfirmation();
    // The first seconds of a new game ask for a save a moment later; the player is quicker.
    gdc->InvokeAutoSave(0.6f);
    ASSERT_TRUE(h.Press("mbDeleteDataOK")) << h.lastError();
    h.Seconds(0.2);
    // The app leaving while the screen fades asks for a save too.
    gdc->OnApplicationPause(true);
    gdc->OnApplicationPause(false);
    h.Seconds(2);
    EXPECT_EQ(store->ListFiles(pattern), std::vector<std::string>{});
    EXPECT_EQ(loaded, std::vector<std::string>{"MainScene"});
    EXPECT_EQ(h.audio.CurrentMusic(), "bgm/TITLE");
    // The other gods' games are not touched.
    EXPECT_EQ(store->ListFiles("TQ_Data_ROMAN_EMP*"),
              std::vector<std::string>{"TQ_Data_ROMAN_EMP"});
}

TEST_F(DeleteGame, ARefusedDeletionIsToldAndTheGameGoesOnAsBefore) {
    const std::vector<std::string> before = store->ListFiles(pattern);
    store->refuseDeletes = true;
    ConfirmDeletion();
    h.Seconds(2);
    EXPECT_EQ(store->ListFiles(pattern), before);
    EXPECT_TRUE(loaded.empty());
    ASSERT_TRUE(parts.msc->mbNormal->isOpen);
    EXPECT_NE(parts.msc->mbNormal->MessageString().find("could not be deleted"), std::string::npos);
    // Still the player's game: it saves again.
    store->refuseDeletes = false;
    EXPECT_FALSE(gdc->GameSavesHeld());
    EXPECT_TRUE(gdc->SaveGameData());
}

}  // namespace persistence
