/*
 * Takes a sword's enhancement from the dialog's button labels to the finished command. Each test
 * adds one sword to an InfoWorld, opens the dialog through OpenSwordDialog, then reads or presses
 * buttons by node name. Choosing a grade leads to a confirmation box, whose OK starts a command on
 * the player's god or, in the last test, hands the choice to a handler. Results are read straight
 * from the GodData and ItemData that InfoWorld returned.
 */
#include <gtest/gtest.h>

#include "tests/items/InfoWorld.h"

namespace talvenor::game::testing {
namespace {

class EnhanceWeaponFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        // 150 gold sits between the step costs used below: it pays for D→C (50) and C→B (100) but
        // not for B→A (200).
        player = w.AddPlayer(GOD::ROMAN_EMP, 150);
        player->enhancementStoneAmount = 2;
        w.AddRect(GOD::ROMAN_EMP, 5, -100, 0);
    }
    void OpenSwordDialog(ItemData* sword) {
        // The first frame runs before Open so that every object has started; Settle then gives the
        // dialog time to grow open.
        w.StartScene();
        w.screens.enhanceWeapon->Open(sword);
        w.Settle();
    }

    InfoWorld w;
    GodData* player = nullptr;
};

TEST_F(EnhanceWeaponFlow, GradeSOnEveryCountShowsThreeDisabledMaximumButtons) {
    ItemData* sword = w.AddSword("Excalibur", GOD::ROMAN_EMP, GRADE::S, GRADE::S, GRADE::S);
    OpenSwordDialog(sword);
    const std::pair<const char*, const char*> expected[] = {{"enhWpnOFN", "Maximum Offense"},
                                                            {"enhWpnDEF", "Maximum Defense"},
                                                            {"enhWpnTRK", "Maximum Trick"}};
    for (const auto& [button, text] : expected) {
        EXPECT_FALSE(w.Enabled(button)) << button;
        EXPECT_EQ(w.Label(button), text);
    }
    EXPECT_EQ(w.screens.enhanceWeapon->mbc->MessageString(), "Enhance \"Excalibur\"");
}

TEST_F(EnhanceWeaponFlow, ButtonsReadTheStepAndItsGoldAndNeedTheGold) {
    ItemData* sword = w.AddSword("Gladius", GOD::ROMAN_EMP, GRADE::B, GRADE::C, GRADE::D,
                                 SPECIAL_ATTACK::COUNTER);
    OpenSwordDialog(sword);
    EXPECT_EQ(w.Label("enhWpnOFN"), "Enhance offense (B→A)\n<200 gold will be consumed>");
    EXPECT_FALSE(w.Enabled("enhWpnOFN"));  // 150 gold is not 200
    EXPECT_EQ(w.Label("enhWpnDEF"), "Enhance defense (C→B)\n<100 gold will be consumed>");
    EXPECT_TRUE(w.Enabled("enhWpnDEF"));
    EXPECT_EQ(w.Label("enhWpnTRK"), "Enhance trick (D→C)\n<50 gold will be consumed>");
    EXPECT_EQ(w.Text("GradeValue3"), "Counter");

    // The language is read when the dialog opens, so the same sword is opened again. InfoWorld
    // appends 剣 to make the Japanese name, hence Gladius剣.
    w.gdc->inJapanese = true;
    w.screens.enhanceWeapon->Open(sword);
    EXPECT_EQ(w.Label("enhWpnOFN"), "攻撃力を強化 (B→A)\n【金200を消費します】");
    EXPECT_EQ(w.screens.enhanceWeapon->mbc->MessageString(), "「Gladius剣」を強化します");
}

TEST_F(EnhanceWeaponFlow, ConfirmedGradeRisesWhenTheCommandEnds) {
    ItemData* sword = w.AddSword("Gladius", GOD::ROMAN_EMP, GRADE::B, GRADE::C, GRADE::D);
    OpenSwordDialog(sword);
    ASSERT_TRUE(w.PressAndSettle("enhWpnDEF")) << w.lastError;
    EXPECT_EQ(w.screens.proceedEnhance->mbc->MessageString(),
              "Use 1 enhancement stone and 100 gold to increase Defense of Gladius? (C→B)");
    EXPECT_EQ(w.screens.proceedEnhance->mbc->TitleString(), "ENHANCE SWORD");
    ASSERT_TRUE(w.PressAndSettle("proceedEnhOK")) << w.lastError;
    EXPECT_EQ(player->commandInProgress, COMMAND::ENH_WPN_DEF);
    // Gold and stone are paid when the command starts: 150 - 100 = 50 gold and 2 - 1 = 1 stone.
    EXPECT_EQ(player->gold, 50);
    EXPECT_EQ(player->enhancementStoneAmount, 1);
    EXPECT_EQ(player->enhancingItemData, sword);
    // 2000 / 100 * 1.1 gives 22 seconds.
    EXPECT_NEAR(player->totalSecsPerCommand, 2000.0 / 100 * 1.1, 1e-3);
    // The grade is still C here; it rises when the time has run out.
    EXPECT_EQ(sword->defense, GRADE::C);

    // Half a second beyond the end, so the result does not hang on the exact last frame.
    w.h.Seconds(player->totalSecsPerCommand + 0.5);
    EXPECT_EQ(player->commandInProgress, COMMAND::NONE);
    EXPECT_EQ(sword->defense, GRADE::B);
    EXPECT_EQ(sword->offense, GRADE::B);
    EXPECT_EQ(player->enhancingItemData, nullptr);
}

TEST_F(EnhanceWeaponFlow, TheMainSceneCanTakeOverTheOK) {
    ItemData* sword = w.AddSword("Gladius", GOD::ROMAN_EMP, GRADE::B, GRADE::C, GRADE::D);
    COMMAND seen = COMMAND::NONE;
    int32_t gold = 0;
    w.screens.proceedEnhance->onEnhanceWeaponOK = [&](COMMAND c, ItemData* id, int32_t g) {
        EXPECT_EQ(id, sword);
        seen = c;
        gold = g;
    };
    OpenSwordDialog(sword);
    ASSERT_TRUE(w.PressAndSettle("enhWpnTRK")) << w.lastError;
    ASSERT_TRUE(w.PressAndSettle("proceedEnhOK")) << w.lastError;
    EXPECT_EQ(seen, COMMAND::ENH_WPN_TRK);
    // The handler receives the price of the step, D→C for 50, not the gold the player has left.
    EXPECT_EQ(gold, 50);
    EXPECT_EQ(ProceedEnhanceMsgBoxController::WeaponProgressText(false, *w.gdc, seen),
              "Enhancing Sword Trick...");
    EXPECT_EQ(ProceedEnhanceMsgBoxController::ParameterProgressText(true), "能力を強化中...");
}

}  // namespace
}  // namespace talvenor::game::testing
