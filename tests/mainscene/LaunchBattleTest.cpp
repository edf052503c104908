#include <gtest/gtest.h>

#include "game/battle/BattleController.h"
#include "game/mainscene/InitiateBattleButtonController.h"
#include "tests/mainscene/MainSceneFixture.h"

using namespace mainscene;
using tg::COMMAND;

namespace {

// Goes from the battle command to a blinking field of the first god the player may fight, by
// the kind that god allows; returns that god.
tg::GodData* ChooseField(MainSceneFixture& f, talvenor::testing::Harness& h, tg::GodData* p,
                         tg::MainSceneController* msc, tg::GameDataController* gdc) {
    (void)f;
    p->gold = p->heart + 100;
    if (!h.Press("cmdBattle")) return nullptr;
    h.Seconds(1.0);
    tg::GodData* enemy = nullptr;
    for (tg::GodData* gd : gdc->GetGodDataList())
        if (gd->battleBlinking) {
            enemy = gd;
            break;
        }
    if (!enemy || !msc->openGodDataBox) return nullptr;
    msc->openGodDataBox(enemy);
    h.Seconds(1.0);
    if (!h.Press("godBoxBattle")) return nullptr;
    h.Seconds(1.0);
    const bool territorial = p->CanTerritorialBattleWith(enemy->god);
    if (!h.Press(territorial ? "battleTypeTerritorial" : "battleTypeChronical")) return nullptr;
    h.Seconds(1.0);
    return enemy;
}

}  // namespace

TEST_F(MainSceneFixture, AChosenFieldBlinksUntilThePlayerLaunchesOrGoesBack) {
    auto* launch = dynamic_cast<tg::InitiateBattleButtonController*>(msc->initiateBattleButtonCtr);
    ASSERT_NE(launch, nullptr);

    // Going back removes the field; the wait for it ends instead of waiting for ever.
    tg::GodData* enemy = ChooseField(*this, h, p, msc, gdc);
    ASSERT_NE(enemy, nullptr) << h.lastError();
    EXPECT_EQ(p->commandInProgress, COMMAND::BATTLE_CHOOSING);
    EXPECT_FALSE(p->GetBattlingORCs().empty());
    EXPECT_TRUE(launch->showing);
    // The field was complete at once, so the view has moved and the wait is over.
    EXPECT_FALSE(launch->IsRoutineRunning(launch->fieldWait));
    // A count that is never reached (the field still being made when the player backs out).
    launch->fieldWait = launch->StartRoutine(launch->ForceMoveToBattlingCenter(p, 999));
    h.Frames(3);
    EXPECT_TRUE(launch->IsRoutineRunning(launch->fieldWait));
    ASSERT_TRUE(h.Press("backButton")) << h.lastError();
    h.Frames(3);
    EXPECT_EQ(p->commandInProgress, COMMAND::NONE);
    EXPECT_TRUE(p->GetBattlingORCs().empty());
    EXPECT_FALSE(launch->showing);
    EXPECT_FALSE(launch->IsRoutineRunning(launch->fieldWait));

    // Launching starts the battle against the chosen god, paid with gold equal to the heart.
    Settle();
    enemy = ChooseField(*this, h, p, msc, gdc);
    ASSERT_NE(enemy, nullptr) << h.lastError();
    const int32_t heart = p->heart;
    const int32_t gold = p->gold;
    ASSERT_TRUE(h.Press("initiateBattleButton")) << h.lastError();
    h.Frames(2);
    EXPECT_TRUE(parts.battle.playerBC->battling);
    EXPECT_EQ(parts.battle.playerBC->invadedGD, enemy);
    EXPECT_EQ(p->gold, gold - heart);
}
