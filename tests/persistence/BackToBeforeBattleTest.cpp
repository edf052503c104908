// Calling a battle off from the battle screen's menu goes back to the last automatic save, over a
// real device store: the gold paid for the battle comes back and the field is gone.
#include <gtest/gtest.h>

#include <memory>

#include "game/battle/BattleController.h"
#include "game/world/ChronologyTableController.h"
#include "platform/store/SqliteDeviceStore.h"
#include "tests/battlescreen/BattleScreenFixture.h"
#include "tests/persistence/PersistenceWorld.h"

namespace persistence {
namespace {

class BackToBeforeBattle : public mainscene::BattleScreenFixture {
  protected:
    // Declared before the store, so the store is closed before its folder object is destroyed.
    Scratch dir;
    std::unique_ptr<tp::SqliteDeviceStore> store;

    void SetUp() override {
        BattleScreenFixture::SetUp();
        te::StoreStatus status;
        store = tp::SqliteDeviceStore::Open(dir.path() / "store.db", status);
        ASSERT_TRUE(status.ok()) << status.message;
        h.runtime.Provide<te::IDeviceStore>(store.get());
    }
    // Takes the plain pointer out of the runtime before the fixture destroys the store it points
    // to.
    void TearDown() override { h.runtime.Provide<te::IDeviceStore>(nullptr); }

    bool Open(const std::string& button) {
        if (!h.Press(button)) return false;
        // Lets a second of game time pass, so the next dialog is there before its button is
        // pressed.
        h.Seconds(1.0);
        return true;
    }
    int BattleFieldRectangles() const {
        int n = 0;
        for (auto* orc : h.runtime.activeScene()->FindBehaviours<tg::OccupiedRegionController>())
            if (orc->IsBattleFieldObject()) ++n;
        return n;
    }
};

TEST_F(BackToBeforeBattle, TheLastAutomaticSaveComesBackWithTheBattlesGold) {
    p->gold = p->heart + 100;
    // Noted before the save and before the battle is paid for, so it is the amount that the reload
    // must bring back.
    const int32_t savedGold = p->gold;
    const int32_t savedEconomy = p->GetEconomy();
    ASSERT_TRUE(gdc->SaveGameData());
    ASSERT_EQ(gdc->lastAutoSavedGod, p->god);

    ASSERT_TRUE(StartPlayerBattle()) << h.lastError();
    // Without a real payment the final gold check would pass even if nothing had been reloaded.
    ASSERT_LT(p->gold, savedGold) << "the battle is paid for at its start";
    ASSERT_GT(BattleFieldRectangles(), 0);
    ASSERT_TRUE(WaitForPlayerTurn());

    ASSERT_TRUE(Open("battleOthers")) << h.lastError();
    ASSERT_TRUE(Open("battleBackToBefore")) << h.lastError();
    ASSERT_TRUE(Open("backToBeforeOK")) << h.lastError();
    // Leaves time for the load and the return to the main mode.
    h.Seconds(6.0);

    EXPECT_EQ(gdc->currentGameMode, tg::GAME_MODE::MAIN);
    EXPECT_FALSE(bc->battling);
    // Fetched again from gdc, because p was obtained before the load and may no longer be the
    // current player's data.
    tg::GodData* player = gdc->playerGodData;
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->god, tg::GOD::ROMAN_REP);
    EXPECT_EQ(player->gold, savedGold);
    EXPECT_EQ(player->GetEconomy(), savedEconomy);
    // The count was above zero during the battle, so zero here means that the field was really
    // removed.
    EXPECT_EQ(BattleFieldRectangles(), 0);
    EXPECT_FALSE(AnyDialogOpen());
}

}  // namespace
}  // namespace persistence
