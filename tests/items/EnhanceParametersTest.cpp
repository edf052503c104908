/*
 * Checks raising a god's parameters from the bare price functions up to the finished command. The
 * fixture tests walk the player's path: menu, arrows that choose points, proceed, confirmation,
 * then a command that takes the payment at once and raises the values at its end. The remaining
 * tests call the wording, the menu's rules and the command durations more directly, building a
 * fresh world per row where one is needed. One choice, five points of intellect and one of speed
 * for 409 gold and 3 stones, recurs across the flow tests.
 */
#include <gtest/gtest.h>

#include "game/gods/GodCommands.h"
#include "tests/items/InfoWorld.h"

namespace talvenor::game::testing {
namespace {

// Each gold row fits start times current value over 125, rounded down point by point. From 98 the
// fifth point is 98 * 102 / 125 = 79.97, so 79, and five points sum to 389. Stones count the
// points that go above 100: 98 to 103 needs three.
TEST(EnhancePrices, GoldAndStonesFollowTheStartingValue) {
    struct Case {
        int32_t v, n, gold, stones;
    };
    const Case cases[] = {
        {100, 2, 160, 2},  // 80 + 80: the starting value stays fixed for every point
        {50, 1, 20, 0},      {98, 5, 76 + 77 + 78 + 79 + 79, 3},  // 99 and 100 are free of stones
        {98, 2, 76 + 77, 0}, {125, 1, 125, 1},
        {100, 0, 0, 0},      {999, 1, 7984, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "v=" << c.v << " n=" << c.n);
        EXPECT_EQ(commands::ParameterGoldPrice(c.v, c.n), c.gold);
        EXPECT_EQ(commands::ParameterStonePrice(c.v, c.n), c.stones);
    }
}

class EnhanceParametersFlow : public ::testing::Test {
  protected:
    // The values cover each kind of price: intellect 98 crosses 100 within a few points, speed 50
    // stays clear of stones, and the two offenses need a stone for every point. Gold sits exactly
    // at its maximum.
    void SetUp() override {
        player = w.AddPlayer(GOD::ROMAN_EMP, 999);
        player->maxGold = 999;
        player->territorialBattleOffense = 100;
        player->chronicalBattleOffense = 120;
        player->intellect = 98;
        player->speed = 50;
        player->enhancementStoneAmount = 10;
        w.AddRect(GOD::ROMAN_EMP, 5, -100, 0);
        w.StartScene();
    }
    // Goes through the real menu button, so that button must be enabled. A fatal assertion in a
    // helper ends only the helper; the calling test carries on.
    void OpenParameters() {
        w.screens.enhanceMenu->Open();
        w.Settle();
        ASSERT_TRUE(w.PressAndSettle("enhMenuParameters")) << w.lastError;
    }
    // Every press has to succeed, so asking for more points than the arrow allows fails here. The
    // extra frame lets the dialog update before its totals are read.
    void Up(const std::string& parameter, int times) {
        for (int i = 0; i < times; ++i) ASSERT_TRUE(w.Press("enhUp_" + parameter)) << w.lastError;
        w.h.Frames(1);
    }

    InfoWorld w;
    GodData* player = nullptr;
};

TEST_F(EnhanceParametersFlow, PricesOfTheDesignExamplesThroughTheArrows) {
    OpenParameters();
    Up("TERR_OFN", 2);
    EXPECT_EQ(w.Text("GoldUse"), "160");
    EXPECT_EQ(w.Text("StoneUse"), "2");
    // Takes both points back, so the later totals start from zero again. The arrow then hides, as
    // no points are left to remove.
    ASSERT_TRUE(w.Press("enhDown_TERR_OFN"));
    ASSERT_TRUE(w.Press("enhDown_TERR_OFN"));
    w.h.Frames(1);
    EXPECT_FALSE(w.Shown("enhDown_TERR_OFN"));

    Up("SPEED", 1);
    EXPECT_EQ(w.Text("GoldUse"), "20");
    EXPECT_EQ(w.Text("StoneUse"), "0");
    Up("INTELLECT", 5);
    // Prices add up across parameters: 20 for the speed point still chosen and 389 for intellect.
    EXPECT_EQ(w.Text("GoldUse"), std::to_string(20 + 389));
    // Only the points to 101, 102 and 103 cost a stone, which leaves 7 of the 10.
    EXPECT_EQ(w.Text("StoneUse"), "3");
    EXPECT_EQ(w.Text("GoldAfter"), std::to_string(999 - 409));
    EXPECT_EQ(w.Text("StoneAfter"), "7");
    // This is the dialog's preview, 98 + 5; the god's own value changes only when the command
    // ends.
    EXPECT_EQ(dialog_parts::GetText(w.h.Find("enhFrame_INTELLECT")->FindChild("Result")), "103");
}

// Without a "+" the dialog says what is missing.
TEST_F(EnhanceParametersFlow, AParameterWithoutAPlusSaysWhy) {
    struct Case {
        int32_t stones, gold;
        const char* why;
    } cases[] = {
        {0, 999, "Not enough enhancement stones to raise it further."},
        {10, 10, "Not enough gold to raise it further."},
        {10, 999, ""},
    };
    // Territorial offense is 100, so its next point needs a stone and 80 gold. In the first row
    // intellect and speed could still rise without stones, yet the message appears: one blocked
    // parameter is enough.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        player->enhancementStoneAmount = c.stones;
        player->gold = c.gold;
        OpenParameters();
        EXPECT_EQ(w.Text("enhParamWhy"), c.why);
        EXPECT_EQ(w.Shown("enhUp_TERR_OFN"), std::string(c.why).empty());
        ASSERT_TRUE(w.PressAndSettle("enhParamCancel")) << w.lastError;
        // The menu is shut as well, so the next row opens both dialogs afresh with its own stones
        // and gold.
        w.screens.enhanceMenu->mbc->InstantClose();
        w.Settle();
    }
}

TEST_F(EnhanceParametersFlow, ConfirmedChoiceStartsTheCommandAndPaysAtOnce) {
    OpenParameters();
    EXPECT_FALSE(w.Enabled("enhParamProceed"));  // nothing chosen yet
    Up("INTELLECT", 5);
    Up("SPEED", 1);
    ASSERT_TRUE(w.PressAndSettle("enhParamProceed")) << w.lastError;
    MessageBoxController* confirm = w.screens.proceedEnhance->mbc;
    EXPECT_EQ(confirm->MessageString(), "Use 3 enhancement stones and 409 gold to enhance?");
    // A reference to the god's live data: proceeding has stored the plan there, while nothing is
    // paid until the confirmation is accepted.
    const EnhancingParametersData& e = player->enhancingParametersData;
    EXPECT_EQ(e.goldToConsume, 409);
    EXPECT_EQ(e.enhStoneToConsume, 3);
    EXPECT_EQ(e.enhancingIntAmount, 5);
    EXPECT_EQ(e.enhancingSpeedAmount, 1);
    EXPECT_EQ(e.enhancingTerrOfnAmount, 0);

    ASSERT_TRUE(w.PressAndSettle("proceedEnhOK")) << w.lastError;
    EXPECT_EQ(player->commandInProgress, COMMAND::ENH_PARAMETER);
    EXPECT_EQ(player->gold, 999 - 409);
    EXPECT_EQ(player->enhancementStoneAmount, 7);
    // Uses speed and intellect as they were before the raise: 2000 / 148 is about 13.5 s, times
    // 0.818 + 0.8, so about 21.9 s in all.
    const double base = 2000.0 / (50 + 98);
    EXPECT_NEAR(player->totalSecsPerCommand, base * (409.0 / 500.0 + 0.8), 1e-3);
    EXPECT_FALSE(w.boxes->AnyOpen());

    // Time flows now that every dialog is shut; the raise comes when the command ends.
    w.h.Seconds(player->totalSecsPerCommand + 0.5);
    EXPECT_EQ(player->commandInProgress, COMMAND::NONE);
    EXPECT_EQ(player->intellect, 103);
    EXPECT_EQ(player->speed, 51);
}

// With 100 gold and no stones, each plus arrow has its own reason to vanish: the maximum, a
// missing stone, or a total beyond the gold.
TEST_F(EnhanceParametersFlow, ArrowsStopAtTheMaximumAndAtWhatCanBePaid) {
    player->chronicalBattleOffense = player->maxChronicalBattleOffense;
    player->gold = 100;
    player->enhancementStoneAmount = 0;
    OpenParameters();
    engine::Node* chrn = w.h.Find("enhFrame_CHRN_OFN");
    EXPECT_TRUE(chrn->FindChild("Max")->ActiveInHierarchy());
    EXPECT_FALSE(w.Shown("enhUp_CHRN_OFN"));
    // 100 needs a stone for the next point, and there is none.
    EXPECT_FALSE(w.Shown("enhUp_TERR_OFN"));
    // Intellect 98: the first point costs 76 gold; the second would take the total to 153.
    Up("INTELLECT", 1);
    EXPECT_FALSE(w.Shown("enhUp_INTELLECT"));
    // Speed 50 costs 20 for its first point; 76 + 20 is still within 100.
    EXPECT_TRUE(w.Shown("enhUp_SPEED"));
    Up("SPEED", 1);
    // The total is now 96. Another speed point costs 50 * 51 / 125, rounded down to 20, and 116 is
    // over 100.
    EXPECT_FALSE(w.Shown("enhUp_SPEED"));
    // Running out of further points doesn't block the choice already made, which 96 gold and no
    // stones can pay.
    EXPECT_TRUE(w.Enabled("enhParamProceed"));
}

TEST(EnhanceConfirmText, StoneTakesAnSOnlyForTwoOrMore) {
    using P = ProceedEnhanceMsgBoxController;
    // Zero takes the singular, as one does.
    EXPECT_EQ(P::ParameterConfirmText(false, 0, 20),
              "Use 0 enhancement stone and 20 gold to enhance?");
    EXPECT_EQ(P::ParameterConfirmText(false, 1, 80),
              "Use 1 enhancement stone and 80 gold to enhance?");
    EXPECT_EQ(P::ParameterConfirmText(false, 2, 160),
              "Use 2 enhancement stones and 160 gold to enhance?");
    // The first argument selects the Japanese text, which has no plural to vary.
    EXPECT_EQ(P::ParameterConfirmText(true, 2, 160),
              "強化石2個と金160を使って強化を実行しますか？");
}

// The sword button needs a stone. The parameters button needs either a stone or one raw value
// below 100, as in the third row, where 99 can still rise once for free.
TEST(EnhanceMenu, ButtonsFollowStonesAndRawParameters) {
    struct Case {
        int32_t stones, terr, chrn, intl, speed;
        bool parameters, sword;
    };
    const Case cases[] = {
        {0, 100, 100, 100, 100, false, false},
        {0, 130, 100, 120, 110, false, false},
        {0, 100, 100, 99, 100, true, false},
        {1, 100, 100, 100, 100, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stones " << c.stones << " intellect " << c.intl);
        InfoWorld w;
        GodData* p = w.AddPlayer(GOD::ROMAN_EMP);
        p->enhancementStoneAmount = c.stones;
        p->territorialBattleOffense = c.terr;
        p->chronicalBattleOffense = c.chrn;
        // The bonus must not count: only the raw value decides whether points are stone-free.
        p->intellect = c.intl;
        // If it counted, the third row would see 99 + 10 = 109 and the button would be off.
        p->bonusIntellect = 10;
        p->speed = c.speed;
        w.StartScene();
        w.screens.enhanceMenu->Open();
        w.Settle();
        EXPECT_EQ(w.Enabled("enhMenuParameters"), c.parameters);
        EXPECT_EQ(w.Enabled("enhMenuSword"), c.sword);
    }
}

// The rows fit a factor of 1 + gold / 1000 for a sword and 0.8 + gold / 500 for parameters,
// divided by nine with the speed-up. Whole-number division would lose the fraction: 50 gold on a
// sword would give 1.0 and not 1.05.
TEST(EnhanceDurations, RealDivisionOfTheGold) {
    struct Case {
        bool weapon;
        int32_t gold;
        bool speedUp;
        double factor;
    };
    const Case cases[] = {
        {true, 300, false, 1.3},  {false, 300, false, 1.4},   {true, 50, false, 1.05},
        {false, 100, false, 1.0}, {true, 300, true, 1.3 / 9}, {false, 0, false, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.weapon ? "sword " : "parameters ") << c.gold);
        InfoWorld w;
        GodData* p = w.AddPlayer(GOD::ROMAN_EMP, 999);
        p->speed = 60;
        p->bonusSpeed = 10;
        p->intellect = 30;
        p->enhancementStoneAmount = 5;
        p->enhanceCommandSpeed = c.speedUp;
        ItemData* sword = w.AddSword("Gladius", GOD::ROMAN_EMP);
        // Here bonuses do count: speed 60 + 10 and intellect 30 make 100, so the base is 20 s and
        // the 50-gold sword takes 21 s.
        const double base = 2000.0 / 100.0;
        if (c.weapon) {
            // The command is called without any dialog. A sword takes one stone whatever the gold,
            // so 5 becomes 4.
            p->EnhanceWeapon(COMMAND::ENH_WPN_OFN, sword, c.gold);
            EXPECT_EQ(p->enhancingItemData, sword);
            EXPECT_EQ(p->enhancementStoneAmount, 4);
            EXPECT_EQ(p->totalParameterIncreaseAmountPerCommand, 1);
        } else {
            // Fills in the plan the dialogs would have stored. The command takes its stones from
            // there, so 5 becomes 3.
            p->enhancingParametersData.goldToConsume = c.gold;
            p->enhancingParametersData.enhStoneToConsume = 2;
            p->EnhanceAbilityParameters();
            EXPECT_EQ(p->enhancementStoneAmount, 3);
        }
        EXPECT_NEAR(p->totalSecsPerCommand, base * c.factor, 1e-3);
        // No frame has run since the command began, so the countdown still equals the full time
        // exactly.
        EXPECT_EQ(p->secsLeftUntilNextCommand, p->totalSecsPerCommand);
        EXPECT_EQ(p->gold, 999 - c.gold);
    }
}

}  // namespace
}  // namespace talvenor::game::testing
