#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "engine/Node.h"
#include "engine/services/ITextLayout.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleBottomMsgWindowController.h"
#include "game/battle/BattleCommandButtonsController.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleDamage.h"
#include "game/battle/BattleEndMsgBox.h"
#include "game/battle/CeaseBattleYesNoMsgBox.h"
#include "game/battle/ChooseRetreatAmountMsgBoxController.h"
#include "game/battlescreen/BattleGround.h"
#include "game/battlescreen/BattleScreenDialogs.h"
#include "game/ui/MessageBoxController.h"
#include "game/world/ItemList.h"
#include "tests/battlescreen/BattleScreenFixture.h"

using namespace mainscene;
using talvenor::engine::Node;

namespace {

class BattleScreenTest : public BattleScreenFixture {};

TEST_F(BattleScreenTest, TheLayerIsOnScreenOnlyInBattleMode) {
    Node* layer = h.Find("BattleScreen");
    ASSERT_NE(layer, nullptr);
    EXPECT_LT(layer->localPosition.y, -1000.0f);
    EXPECT_FALSE(Pressable("battleAttack"));
    ASSERT_TRUE(StartPlayerBattle()) << h.lastError();
    EXPECT_EQ(layer->localPosition.y, 0.0f);
    // Both gods face each other: the art faces right, the right-hand god is mirrored.
    auto* left = h.Find("God1Sprite")->ShapeAs<talvenor::engine::ImageShape>();
    auto* right = h.Find("God2Sprite")->ShapeAs<talvenor::engine::ImageShape>();
    ASSERT_TRUE(left && right);
    EXPECT_FALSE(left->flipX);
    EXPECT_TRUE(right->flipX);
    EXPECT_EQ(left->image.rfind("sprite/", 0), 0u);
    EXPECT_EQ(TextOf("God1Name"), bc->godData1->GetNameText());
    EXPECT_EQ(TextOf("God2Name"), bc->godData2->GetNameText());
    EXPECT_EQ(TextOf("God1Region"), std::to_string(bc->godData1->GetRegionAmount()));
    // The invaded god holds the whole field at first; nothing is blank yet.
    tg::GodData* invaded = bc->invadedGD;
    EXPECT_GT(invaded->battlingRegionAmount, 0);
    EXPECT_EQ(ShareShown(invaded == bc->godData1 ? "God1ShareFrame" : "God2ShareFrame"),
              std::to_string(invaded->battlingRegionAmount));
    EXPECT_EQ(ShareShown("BlankShareFrame"), "0");
}

TEST_F(BattleScreenTest, TheTopBoxShowsTheBattlesOwnKindAndEachSidesSword) {
    ASSERT_TRUE(StartPlayerBattle()) << h.lastError();
    tg::GodData* g1 = bc->godData1;
    tg::GodData* g2 = bc->godData2;
    // Two kinds of offense that cannot be mistaken for each other.
    g1->chronicalBattleOffense = g1->territorialBattleOffense + 30;
    for (const bool chronical : {true, false}) {
        SCOPED_TRACE(chronical ? "chronological" : "territorial");
        bc->chronicalBattle = chronical;
        bc->territorialBattle = !chronical;
        h.Frames(2);
        EXPECT_EQ(TextOf("God1Offense"),
                  std::to_string(tg::BattleDamage::GetBattleOffense(*g1, chronical)));
        EXPECT_EQ(TextOf("God2Offense"),
                  std::to_string(tg::BattleDamage::GetBattleOffense(*g2, chronical)));
        EXPECT_NE(TextOf("God1Offense"),
                  std::to_string(tg::BattleDamage::GetBattleOffense(*g1, !chronical)));
    }
    EXPECT_EQ(TextOf("God1Intellect"), std::to_string(g1->GetIntellect(false)));
    EXPECT_EQ(TextOf("God2Speed"), std::to_string(g2->GetSpeed(false)));

    // Unarmed reads "-"; a sword reads its name, durability and special attack, and one without
    // a special attack still closes with its own "-".
    EXPECT_EQ(TextOf("God1Sword"), "-");
    tg::ItemData* plain = nullptr;
    tg::ItemData* special = nullptr;
    for (const auto& item : gdc->itemList->itemDataList) {
        if (item->itemType != tg::ITEM_TYPE::WEAPON) continue;
        if (item->specialAttack == tg::SPECIAL_ATTACK::NONE && !plain) plain = item.get();
        if (item->specialAttack != tg::SPECIAL_ATTACK::NONE && !special) special = item.get();
    }
    ASSERT_TRUE(plain && special);
    plain->durability = 3;
    plain->maxDurability = 7;
    g1->itemDataEquipWeapon = plain;
    g2->itemDataEquipWeapon = special;
    h.Frames(2);
    EXPECT_EQ(TextOf("God1Sword"), plain->GetName() + "\n(3/7) ---");
    EXPECT_EQ(TextOf("God2Sword"),
              fmt::format("{}\n({}/{}) -{}-", special->GetName(), special->durability,
                          special->maxDurability, special->GetSpecialAttackStringShort()));
    g1->itemDataEquipWeapon = g2->itemDataEquipWeapon = nullptr;

    // Gods without pictures of their own fight as Macedonia.
    const struct {
        tg::GOD image;
        const char* sprite;
    } pictures[] = {{tg::GOD::ROMAN_REP, "sprite/ROMAN_REP"},
                    {tg::GOD::NEWGOD_1, "sprite/NEWGOD_1"},
                    {tg::GOD::NEWGOD_3, "sprite/MACEDONIA"},
                    {tg::GOD::NORTHER_WEI, "sprite/NORTHER_WEI"}};
    for (const auto& c : pictures) {
        g2->imageGod = c.image;
        h.Frames(2);
        EXPECT_EQ(h.Find("God2Sprite")->ShapeAs<talvenor::engine::ImageShape>()->image, c.sprite);
    }
}

TEST_F(BattleScreenTest, AnInvaderAttacksThroughTheButtonsUntilTheBattleIsOver) {
    // What the bar read for the player's last command before the battle.
    parts.progressBar->SetCommandText("探索中...", "Searching...");
    ASSERT_TRUE(StartPlayerBattle()) << h.lastError();
    ASSERT_TRUE(bc->playerInvading);
    // A weak enemy without a share left to give up falls for good: the battle ends by attacks.
    enemy->SetHeart(120);
    int turns = 0;
    while (WaitForPlayerTurn()) {
        SCOPED_TRACE(testing::Message() << "turn " << turns);
        // An invader attacks, equips, occupies while something is blank, and may cease; it
        // never retreats.
        EXPECT_TRUE(Pressable("battleAttack"));
        EXPECT_TRUE(Pressable("battleEquip"));
        EXPECT_EQ(Pressable("battleOccupy"), bc->blankRegionAmount > 0);
        EXPECT_TRUE(Pressable("battleCease"));
        EXPECT_FALSE(Shown("battleRetreat"));
        ExpectScreenFollowsBattle();
        ASSERT_TRUE(h.Press("battleAttack")) << h.lastError();
        h.Frames(2);
        // Once chosen, the command is gone until the next turn.
        EXPECT_FALSE(Pressable("battleAttack"));
        // The hearts on screen move with the controller while the blow lands.
        for (int i = 0; i < 20; ++i) {
            h.Frames(6);
            ExpectScreenFollowsBattle();
        }
        ASSERT_LT(++turns, 200);
    }
    EXPECT_GE(turns, 3) << "a real exchange of blows";
    ASSERT_TRUE(bc->endingBattle);
    for (int i = 0; i < 400 && !parts.battle.battleEndMsgBox->isOpen; ++i) h.Seconds(0.05);
    // Far more than five lines were printed: the window is full and the opening line is gone.
    ExpectLogFollows();
    EXPECT_EQ(LinesShown(), tg::BattleBottomMsgWindowController::kMaxLines);
    EXPECT_EQ(parts.battle.log->shownText.find(" has invaded "), std::string::npos);
    EXPECT_NE(parts.battle.log->shownText.find(" defeated "), std::string::npos);
    ASSERT_TRUE(parts.battle.battleEndMsgBox->isOpen);
    h.Seconds(1);
    ASSERT_TRUE(Shown("battleResultOK"));
    // The main screen is back under the result, but the main time waits for the OK.
    EXPECT_TRUE(bc->battling);
    EXPECT_EQ(Dialogs()->resultBox->MessageString(), parts.battle.battleEndMsgBox->msgENG);
    ASSERT_TRUE(h.Press("battleResultOK")) << h.lastError();
    h.Seconds(3);
    EXPECT_FALSE(parts.battle.battleEndMsgBox->isOpen);
    EXPECT_FALSE(bc->battling);
    EXPECT_EQ(gdc->currentGameMode, tg::GAME_MODE::MAIN);
    EXPECT_LT(h.Find("BattleScreen")->localPosition.y, -1000.0f);
    // The invader is busy after its battle, and the bar says so.
    EXPECT_EQ(p->commandInProgress, tg::COMMAND::AFTER_BATTLE);
    EXPECT_TRUE(parts.progressBar->showing);
    EXPECT_EQ(TextOf("Text", "ProgressWindow"), "Post Battle Processing...");
}

TEST_F(BattleScreenTest, CeasingAsksFirstAndNoGoesBackToTheCommands) {
    ASSERT_TRUE(StartPlayerBattle()) << h.lastError();
    ASSERT_TRUE(WaitForPlayerTurn());
    ASSERT_TRUE(h.Press("battleCease")) << h.lastError();
    h.Seconds(1);
    ASSERT_TRUE(parts.battle.ceaseDialog->isOpen);
    ASSERT_TRUE(Shown("ceaseBoxOK"));
    EXPECT_EQ(Dialogs()->ceaseBox->MessageString(), parts.battle.ceaseDialog->msgENG);
    // While the question is up the commands wait under it.
    EXPECT_FALSE(Pressable("battleAttack"));
    ASSERT_TRUE(h.Press("ceaseBoxCancel")) << h.lastError();
    h.Seconds(1);
    EXPECT_FALSE(parts.battle.ceaseDialog->isOpen);
    EXPECT_TRUE(Pressable("battleAttack"));

    ASSERT_TRUE(h.Press("battleCease")) << h.lastError();
    h.Seconds(1);
    ASSERT_TRUE(h.Press("ceaseBoxOK")) << h.lastError();
    h.Seconds(12);
    EXPECT_NE(parts.battle.log->shownText.find(" has ceased battle.\n"), std::string::npos);
    EXPECT_NE(parts.battle.log->shownText.find(" failed to gain a region and retreated.\n"),
              std::string::npos);
    ASSERT_TRUE(parts.battle.battleEndMsgBox->isOpen);
    h.Seconds(1);
    ASSERT_TRUE(h.Press("battleResultOK")) << h.lastError();
    h.Seconds(3);
    EXPECT_EQ(gdc->currentGameMode, tg::GAME_MODE::MAIN);
}

}  // namespace

namespace {

class InvadedBattleScreenTest : public BattleScreenTest {
  protected:
    // An automatic god that can reach the player starts a battle against it.
    bool StartInvadedBattle() {
        bc = parts.battle.playerBC;
        for (tg::GodData* gd : gdc->GetGodDataList()) {
            if (gd == p || gd->commandInProgress == tg::COMMAND::DEAD) continue;
            const bool terr = gd->CanTerritorialBattleWith(p->god);
            if (!terr && !gd->CanChronicalBattleWith(p->god)) continue;
            if (terr)
                gd->CreateTerritorialBattleFieldORCs(p->god);
            else
                gd->CreateChronicalBattleFieldORCs(p->god);
            enemy = gd;
            gd->gold = gd->heart + 100;
            bc->StartBattle(gd, p, terr);
            h.Seconds(3.0);
            return gdc->currentGameMode == tg::GAME_MODE::BATTLE;
        }
        return false;
    }
};

// The landscape is the defender's home ground: the player's own when invaded, the enemy's when
// the player invades.
TEST_F(InvadedBattleScreenTest, TheGroundIsTheDefendersHomeGround) {
    ASSERT_TRUE(StartInvadedBattle());
    auto* ground = h.Find("BattleGround")->ShapeAs<talvenor::engine::ImageShape>();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->image, tg::BattleGroundImage(tg::BattleGroundOf(p->originRegionID)));
    // Another defender's column gives another picture at the next drawing.
    const tg::REGION_ID home = p->originRegionID;
    p->originRegionID = tg::BattleGroundOf(home) == tg::BattleGround::DESERT
                            ? tg::REGION_ID::JAPAN_EAST
                            : tg::REGION_ID::EGYPT;
    h.Frames(2);
    EXPECT_EQ(ground->image, tg::BattleGroundImage(tg::BattleGroundOf(p->originRegionID)));
    EXPECT_NE(ground->image, tg::BattleGroundImage(tg::BattleGroundOf(home)));
    p->originRegionID = home;
}

TEST(BattleGround, EachColumnHasTheLandscapeOfItsLand) {
    using G = tg::BattleGround;
    using R = tg::REGION_ID;
    const std::pair<R, G> anchors[] = {
        {R::EGYPT, G::DESERT},
        {R::PERSIAN_PLATEAU, G::DESERT},
        {R::MANCHURIA, G::STEPPE},
        {R::MESOPOTAMIA, G::RIVER_VALLEY},
        {R::NORTH_CHINA_CTR, G::RIVER_VALLEY},
        {R::ANATOLIA_EAST, G::MOUNTAINS},
        {R::SOUTH_CHINA_WEST, G::MOUNTAINS},
        {R::GREECE, G::COAST},
        {R::JAPAN_WEST, G::COAST},
        {R::FRANCE_EAST, G::FOREST},
    };
    for (const auto& [column, ground] : anchors)
        EXPECT_EQ(tg::BattleGroundOf(column), ground) << tg::ToName(column);
    // All six are in use, each with a picture of its own.
    std::set<std::string> used;
    for (tg::REGION_ID column : tg::kRegionIdOrderList)
        used.insert(tg::BattleGroundImage(tg::BattleGroundOf(column)));
    EXPECT_EQ(used, (std::set<std::string>{"bg/steppe", "bg/desert", "bg/river", "bg/mountains",
                                           "bg/coast", "bg/forest"}));
}

TEST_F(InvadedBattleScreenTest, AnInvadedPlayerRetreatsThroughTheDialog) {
    ASSERT_TRUE(StartInvadedBattle());
    ASSERT_FALSE(bc->playerInvading);
    ASSERT_TRUE(WaitForPlayerTurn());
    // An invaded god cannot occupy or cease; it may retreat while it holds a share.
    EXPECT_TRUE(Pressable("battleAttack"));
    EXPECT_TRUE(Pressable("battleEquip"));
    EXPECT_FALSE(Pressable("battleOccupy"));
    EXPECT_FALSE(Shown("battleCease"));
    ASSERT_GT(p->battlingRegionAmount, 3);
    ASSERT_TRUE(Pressable("battleRetreat"));
    ExpectScreenFollowsBattle();

    ASSERT_TRUE(h.Press("battleRetreat")) << h.lastError();
    h.Seconds(1);
    auto* retreat = parts.battle.retreatDialog;
    ASSERT_TRUE(retreat->isOpen);
    const int32_t share = p->battlingRegionAmount;
    // The three amounts stand on their buttons; OK waits for a choice.
    EXPECT_EQ(TextOf("Label", "retreatBoxS"), std::to_string(std::max(share / 4, 1)));
    EXPECT_EQ(TextOf("Label", "retreatBoxM"), std::to_string(std::max(share / 2, 1)));
    EXPECT_EQ(TextOf("Label", "retreatBoxL"), std::to_string(std::max(share - 1, 1)));
    EXPECT_FALSE(Pressable("retreatBoxOK"));
    ASSERT_TRUE(h.Press("retreatBoxM")) << h.lastError();
    h.Frames(2);
    EXPECT_TRUE(Pressable("retreatBoxOK"));
    EXPECT_TRUE(h.Find("retreatBoxM")->GetBehaviour<talvenor::engine::Button>()->forceHighlight);
    EXPECT_FALSE(h.Find("retreatBoxS")->GetBehaviour<talvenor::engine::Button>()->forceHighlight);
    const int32_t heart = p->GetHeart();
    ASSERT_TRUE(h.Press("retreatBoxOK")) << h.lastError();
    h.Seconds(1);
    EXPECT_FALSE(retreat->isOpen);
    EXPECT_FALSE(Shown("retreatBoxOK"));
    // The share flows into the pool and comes back as heart, on screen as it happens.
    for (int i = 0; i < 40; ++i) {
        h.Seconds(0.1);
        ExpectScreenFollowsBattle();
    }
    EXPECT_GT(p->GetHeart(), heart);
    EXPECT_LT(p->battlingRegionAmount, share);
    EXPECT_NE(parts.battle.log->shownText.find(" started to retreat.\n"), std::string::npos);
}

}  // namespace

namespace {

// The seizure notice comes after the result, on the main screen: it follows the state the
// result dialog keeps, and its OK clears that state.
TEST_F(BattleScreenTest, TheSeizureNoticeShowsWhatWasTakenAndCloses) {
    tg::BattleEndMsgBox* result = parts.battle.battleEndMsgBox;
    EXPECT_FALSE(Shown("battleSeizureOK"));
    result->obtainedJPN = "ローマ帝国の持っていた以下を奪いました。\n・金：120\n";
    result->obtainedENG = "Taken below from Roman Empire.\n・Gold: 120\n";
    result->obtainedOpen = true;
    h.Seconds(1);
    ASSERT_TRUE(Shown("battleSeizureOK"));
    EXPECT_EQ(Dialogs()->seizureBox->MessageString(), result->obtainedENG);
    EXPECT_EQ(Dialogs()->seizureBox->TitleString(), "Seizure");
    ASSERT_TRUE(h.Press("battleSeizureOK")) << h.lastError();
    EXPECT_FALSE(result->obtainedOpen);
    h.Seconds(1);
    EXPECT_FALSE(Shown("battleSeizureOK"));
    EXPECT_FALSE(Dialogs()->seizureBox->isOpen);
}

}  // namespace
