// The battle hints of a player battle, played through the battle screen: each opens once, at
// its own moment, for the side the player is on, and the battle waits while it is read.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/Log.h"
#include "game/battle/ChooseRetreatAmountMsgBoxController.h"
#include "game/ui/TutorialsController.h"
#include "tests/battlescreen/BattleTranscript.h"

using namespace mainscene;

namespace {

using tg::TUTORIAL;

class BattleHintsTest : public TranscriptBattleTest {
  protected:
    talvenor::engine::LogCapture log;
    tg::TutorialsController* tc = nullptr;
    // Every hint that opened, in order, with whether the battle stood still while it was up.
    std::vector<TUTORIAL> opened;
    std::map<TUTORIAL, bool> heldTime;
    std::map<TUTORIAL, bool> firstFrameShown;

    BattleHintsTest() { sceneOptions.tutorials = true; }
    void SetUp() override {
        TranscriptBattleTest::SetUp();
        tc = parts.tutorials;
        ASSERT_NE(tc, nullptr);
        // The new game's two hints, read.
        for (TUTORIAL t : {TUTORIAL::WELCOME, TUTORIAL::CHRN_TABLE})
            ASSERT_TRUE(PlayUntil([&] { return !tc->tutorialShowing && Shown(t); }, 10))
                << tg::ToName(t);
        opened.clear();
    }

    bool Shown(TUTORIAL t) const {
        const auto& l = gdc->tutorialsShownList;
        return std::find(l.begin(), l.end(), t) != l.end();
    }
    // One step of play, reading and closing any hint that is up: the frames it points with are
    // checked first, and that the battle's gauges do not move behind it.
    void PlayStep() {
        const std::vector<tg::TutorialMsgBoxController*> live = tc->liveHints();
        for (tg::TutorialMsgBoxController* hint : live) {
            if (hint->closed || !hint->mbc->isOpen || hint->mbc->opening) continue;
            const TUTORIAL t = hint->tutorialID;
            if (std::find(opened.begin(), opened.end(), t) == opened.end()) {
                opened.push_back(t);
                const tg::GodData* g = bc ? bc->godData1 : nullptr;
                const float g1 = g ? g->battleCount : 0;
                h.Seconds(0.6);
                heldTime[t] = !g || g->battleCount == g1;
                firstFrameShown[t] = hint->frameObj && hint->frameObj->ActiveInHierarchy();
            }
            h.Press("hint" + tg::ToName(t) + "OK");
            return;
        }
        h.Seconds(0.05);
    }
    template <typename Pred>
    bool PlayUntil(Pred pred, double maxSeconds = 60) {
        for (double t = 0; t < maxSeconds; t += 0.05) {
            if (pred()) return true;
            PlayStep();
        }
        return pred();
    }
    bool PlayerTurn() {
        return PlayUntil([&] {
            return Pressable("battleAttack") && !bc->MsgOutputInProgress() && !tc->tutorialShowing;
        });
    }
    int Opened(TUTORIAL t) const {
        return static_cast<int>(std::count(opened.begin(), opened.end(), t));
    }
    void ExpectOpenedOnce(std::initializer_list<TUTORIAL> hints) {
        for (TUTORIAL t : hints) {
            EXPECT_EQ(Opened(t), 1) << tg::ToName(t);
            EXPECT_TRUE(heldTime[t]) << tg::ToName(t) << " let the battle run on";
            EXPECT_TRUE(Shown(t)) << tg::ToName(t);
        }
    }
    tg::ItemData* AnySword() const {
        for (auto& item : gdc->itemList->itemDataList)
            if (item->itemType == tg::ITEM_TYPE::WEAPON && item->maxDurability > 0)
                return item.get();
        return nullptr;
    }
};

// The player invades with a sword in hand: the sword list's hint, the invader's hint at the
// second step, the attack hint at the first blow, the occupation hint once the enemy has
// retreated, and the hint of the player's own occupation.
TEST_F(BattleHintsTest, AnInvadingPlayerSeesEquipInvadingAttackOccupyAndDidOccupyOnceEach) {
    TakeAllItems(p);
    tg::ItemData* sword = AnySword();
    ASSERT_NE(sword, nullptr);
    Give(p, sword);
    sword->durability = sword->maxDurability;
    // The player strikes first.
    SetFighter(p, 100, 300, 100, 100);
    ASSERT_TRUE(StartPlayerBattle(0));
    ASSERT_TRUE(PlayUntil([&] { return gdc->currentGameMode == tg::GAME_MODE::BATTLE; }, 10));
    TakeAllItems(enemy);
    SetFighter(enemy, 100, 60, 100, 40);
    ASSERT_TRUE(bc->playerInvading);

    // The list opens by itself at the first step; its hint comes with it.
    ASSERT_TRUE(PlayUntil([&] { return Opened(TUTORIAL::BATTLE_EQUIP) == 1; }, 10));
    ASSERT_TRUE(PlayUntil([&] { return Pressable("swordListClose") && !tc->tutorialShowing; }, 5));
    Tap("swordListClose");

    ASSERT_TRUE(PlayerTurn());
    EXPECT_EQ(Opened(TUTORIAL::BATTLE_INVADING), 1);
    Tap("battleAttack");
    ASSERT_TRUE(PlayUntil([&] { return Opened(TUTORIAL::BATTLE_ATTACK) == 1; }, 10));

    // Low on heart, the enemy gives ground (by its own choice, or when its heart runs out);
    // the player's next command brings the occupation hint.
    enemy->SetHeart(5);
    for (int turn = 0; turn < 4 && Opened(TUTORIAL::BATTLE_OCCUPY) == 0; ++turn) {
        ASSERT_TRUE(PlayerTurn());
        if (Opened(TUTORIAL::BATTLE_OCCUPY) == 0) Tap("battleAttack");
    }
    ASSERT_GT(bc->blankRegionAmount, 0) << "the enemy did not retreat";
    EXPECT_EQ(Opened(TUTORIAL::BATTLE_OCCUPY), 1);
    ASSERT_TRUE(Pressable("battleOccupy"));
    Tap("battleOccupy");
    ASSERT_TRUE(PlayerTurn());
    EXPECT_EQ(Opened(TUTORIAL::BATTLE_DID_OCCUPY), 1);
    // Frames point at the player's side: the left one when the player is the first god.
    EXPECT_EQ(firstFrameShown[TUTORIAL::BATTLE_DID_OCCUPY], bc->godData1 == p);
    EXPECT_EQ(firstFrameShown[TUTORIAL::BATTLE_ATTACK], bc->godData1 == p);

    // More turns bring none of them again, nor the defender's hints.
    for (int turn = 0; turn < 3 && bc->battling && !bc->endingBattle; ++turn) {
        Tap("battleAttack");
        if (!PlayerTurn()) break;
    }
    ExpectOpenedOnce({TUTORIAL::BATTLE_EQUIP, TUTORIAL::BATTLE_INVADING, TUTORIAL::BATTLE_ATTACK,
                      TUTORIAL::BATTLE_OCCUPY, TUTORIAL::BATTLE_DID_OCCUPY});
    for (TUTORIAL t :
         {TUTORIAL::BATTLE_INVADED, TUTORIAL::BATTLE_RETREAT, TUTORIAL::BATTLE_OCCUPIED})
        EXPECT_EQ(Opened(t), 0) << tg::ToName(t);
    EXPECT_EQ(opened.front(), TUTORIAL::BATTLE_EQUIP);
}

// The player is invaded with little heart left: the invaded hint at the second step, the
// retreat hint at the first command, and the enemy's occupation of what the player gave up.
TEST_F(BattleHintsTest, AnInvadedPlayerLowOnHeartSeesInvadedRetreatAndOccupiedOnceEach) {
    tg::GodData* inv = Invader();
    ASSERT_NE(inv, nullptr) << "nobody can invade the player";
    TakeAllItems(p);
    TakeAllItems(inv);
    // The invader's blows stay small against the player's intellect; it occupies what it can.
    SetFighter(p, 20, 40, 200, 100);
    SetFighter(inv, 400, 200, 10, 40);
    ASSERT_TRUE(BeInvadedBy(inv)) << h.lastError();
    ASSERT_FALSE(bc->playerInvading);

    ASSERT_TRUE(PlayerTurn());
    EXPECT_EQ(Opened(TUTORIAL::BATTLE_INVADED), 1);
    EXPECT_EQ(Opened(TUTORIAL::BATTLE_RETREAT), 1);
    EXPECT_EQ(firstFrameShown[TUTORIAL::BATTLE_RETREAT], bc->godData1 == p);
    Tap("battleRetreat");
    ASSERT_TRUE(Dialogs()->retreatBox->isOpen);
    Tap("retreatBoxS");
    Tap("retreatBoxOK");
    // The invader occupies what was given up at its next turn; the hint comes at the player's
    // command after that.
    for (int turn = 0; turn < 4 && Opened(TUTORIAL::BATTLE_OCCUPIED) == 0; ++turn) {
        ASSERT_TRUE(PlayerTurn());
        if (Opened(TUTORIAL::BATTLE_OCCUPIED) == 0) Tap("battleAttack");
    }
    ASSERT_EQ(Opened(TUTORIAL::BATTLE_OCCUPIED), 1);
    // The occupied hint points at the enemy's side.
    EXPECT_EQ(firstFrameShown[TUTORIAL::BATTLE_OCCUPIED], bc->godData1 != p);

    for (int turn = 0; turn < 3 && bc->battling && !bc->endingBattle; ++turn) {
        if (!PlayerTurn()) break;
        Tap("battleAttack");
    }
    ExpectOpenedOnce(
        {TUTORIAL::BATTLE_INVADED, TUTORIAL::BATTLE_RETREAT, TUTORIAL::BATTLE_OCCUPIED});
    for (TUTORIAL t : {TUTORIAL::BATTLE_INVADING, TUTORIAL::BATTLE_OCCUPY,
                       TUTORIAL::BATTLE_DID_OCCUPY, TUTORIAL::BATTLE_EQUIP})
        EXPECT_EQ(Opened(t), 0) << tg::ToName(t);
    EXPECT_EQ(opened.front(), TUTORIAL::BATTLE_INVADED);
}

}  // namespace
