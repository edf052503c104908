/*
 * Checks the price of a colonization, the two ways a game ends and the values a new game deals
 * out. The colonization tests share ChooseAndPlace, which presses through the command bar and the
 * amount box as a player would, then writes the placement straight into the scene; after it they
 * open the price box and compare cost, gold and reach. The end-of-game tests set the gods' states
 * by hand and ask the scene for its verdict. The setup tests call NewGameSetup directly or read
 * what the fixture left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"
#include "tests/mainscene/MainSceneFixture.h"

namespace mainscene {

using tg::COMMAND;

class ColonizeFixture : public MainSceneFixture {
  protected:
    // Null until ChooseAndPlace has run; afterwards it points at a column that belongs to the
    // scene.
    tg::RegionData* column = nullptr;

    // Picks 200 gold in the colonization box and places the chosen range by hand on a column
    // where 200 gold reach exactly 100 years.
    void ChooseAndPlace(int32_t years) {
        // Gold and heart are set afresh on each call because the tests below may place more than
        // once.
        p->gold = 500;
        p->heart = 100;
        // Subtracting the bonus makes offense and bonus add up to 100 whatever the bonus is.
        p->chronicalBattleOffense = 100 - p->bonusChronicalBattleOffense;
        ASSERT_TRUE(h.Press("cmdColonize")) << h.lastError();
        Settle();
        ASSERT_TRUE(h.Press("chooseBoxColonizeM")) << h.lastError();
        h.Frames(1);
        ASSERT_TRUE(h.Press("chooseBoxColonizeOK")) << h.lastError();
        h.Frames(2);
        ASSERT_EQ(p->commandInProgress, COMMAND::EXPAND_CHOOSING);
        column = parts.world.columns[5];
        column->breadth = 40;
        // The prices below depend on this reach, so it is confirmed before any range is placed.
        ASSERT_EQ(p->GetYearsColonizable(*column), 100);
        tg::OccupiedRegionController* orc = msc->expandableORC;
        orc->expandableObject = true;
        orc->occupiedRegionID = column->regionID;
        orc->regionData = column;
        // A range of 30 years, for example, runs from -200 to -170.
        orc->fromYear = -200;
        orc->toYear = -200 + years;
    }
};

TEST_F(ColonizeFixture, CostScalesWithTheReachUsed) {
    struct Case {
        int32_t years;  // toYear - fromYear
        // With a reach of 100 years for 200 gold, the cases fit 50 gold plus 2 per year, capped at
        // the chosen 200: 30 years give 50 + 60 = 110, and 90 years would give 230 but stay at
        // 200.
        int32_t cost;
    } cases[] = {{30, 110}, {75, 200}, {90, 200}, {0, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.years);
        ChooseAndPlace(c.years);
        msc->OpenColonizeBox();
        EXPECT_EQ(msc->colonizeCost, c.cost);
        // Showing the price leaves the reach's gold alone: it is paid only on OK.
        EXPECT_EQ(p->goldToConsumeInThisCommand, 200);
        // Both steps are needed to get back to the command bar, where the next case presses
        // cmdColonize again.
        msc->OnColonizeCancel();
        msc->OnButtonBackToCommands();
        Settle();
    }
}

TEST_F(ColonizeFixture, CancellingThePriceLeavesReachAndPriceAlone) {
    ChooseAndPlace(30);
    // Repeated because a cancel that wrote the price back as the chosen amount would show only
    // when the box is opened again.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        msc->OpenColonizeBox();
        Settle();
        EXPECT_EQ(msc->colonizeCost, 110);
        EXPECT_NE(msc->mbColonize->MessageString().find("Consume 110 gold"), std::string::npos);
        ASSERT_TRUE(h.Press("mbColonizeCancel")) << h.lastError();
        Settle();
        // The strips and the next placement read the reach from here.
        EXPECT_EQ(p->goldToConsumeInThisCommand, 200);
        EXPECT_EQ(p->GetYearsColonizable(*column), 100);
    }
    msc->OpenColonizeBox();
    Settle();
    ASSERT_TRUE(h.Press("mbColonizeOK")) << h.lastError();
    h.Frames(2);
    EXPECT_EQ(p->commandInProgress, COMMAND::COLONIZE);
    // Only the price of the used range is paid, not the 200 gold chosen at first, so 390 remain.
    EXPECT_EQ(p->gold, 500 - 110);
}

TEST_F(ColonizeFixture, NoReachCountsAsTheWholeAmountAndShortGoldHidesOK) {
    ChooseAndPlace(30);
    // Offense and bonus now add up to 0, so there is no reach to take a share of and the whole 200
    // is the price.
    p->chronicalBattleOffense = -p->bonusChronicalBattleOffense;
    msc->OpenColonizeBox();
    EXPECT_EQ(msc->colonizeCost, 200);
    msc->OnColonizeCancel();
    Settle();
    p->chronicalBattleOffense = 100 - p->bonusChronicalBattleOffense;
    // Lowered only after the placement, which needed the gold. The restored reach makes the price
    // 110 again, just more than the 100 left.
    p->gold = 100;
    msc->OpenColonizeBox();
    Settle();
    const std::string msg = msc->mbColonize->MessageString();
    EXPECT_EQ(msg.substr(msg.size() - std::string("\n\nNot enough gold!").size()),
              "\n\nNot enough gold!");
    // Out of reach: the dialog moves its OK button off the screen.
    EXPECT_LT(h.ScreenPointOf(*msc->mbColonize->okButtonObj).x, 0);
}

TEST_F(MainSceneFixture, GameClearsOnlyWhenTheTableIsFullToo) {
    // Every god but the player is dead from here on, so the flag below is the only thing that
    // differs between the two verdicts.
    for (tg::GodData* gd : gdc->GetGodDataList())
        if (gd != p) gd->commandInProgress = COMMAND::DEAD;
    parts.world.ctc->allRegionsOccupied = false;
    EXPECT_FALSE(msc->CheckGameClearedGameOverResult());
    EXPECT_FALSE(DialogOpen(msc->mbGameCleared));

    parts.world.ctc->allRegionsOccupied = true;
    EXPECT_TRUE(msc->CheckGameClearedGameOverResult());
    EXPECT_EQ(p->commandInProgress, COMMAND::CLEARED);
    EXPECT_TRUE(DialogOpen(msc->mbGameCleared));
    EXPECT_EQ(msc->mbGameCleared->MessageString(),
              "Roman Republic has conquered the world history!");
    EXPECT_TRUE(gdc->CheckGodCleared(tg::GOD::ROMAN_REP));
}

TEST_F(MainSceneFixture, DeadPlayerEndsTheGameOutsideBattleOnly) {
    // The player stays dead for both questions; only the mode changes, and BATTLE holds the game
    // over back.
    p->commandInProgress = COMMAND::DEAD;
    gdc->currentGameMode = tg::GAME_MODE::BATTLE;
    EXPECT_FALSE(msc->CheckGameClearedGameOverResult());
    gdc->currentGameMode = tg::GAME_MODE::MAIN;
    EXPECT_TRUE(msc->CheckGameClearedGameOverResult());
    EXPECT_EQ(msc->mbGameOver->MessageString(),
              "Roman Republic has vanished from history...\nGoing back to the title screen.");
}

TEST(NewGameSetup, GradeLotteryHandsOutOneGradeFewerThanLiveGods) {
    auto count = [](const std::vector<tg::GRADE>& g, tg::GRADE x) {
        return std::count(g.begin(), g.end(), x);
    };
    // The grades add up to 2 + 3 + 9 + 3 + 2 = 19 for 20 gods. With one god or none the list is
    // empty, so the count does not drop below zero.
    const auto twenty = tg::NewGameSetup::GradeList(20);
    ASSERT_EQ(twenty.size(), 19u);
    EXPECT_EQ(count(twenty, tg::GRADE::S), 2);
    EXPECT_EQ(count(twenty, tg::GRADE::A), 3);
    EXPECT_EQ(count(twenty, tg::GRADE::B), 9);
    EXPECT_EQ(count(twenty, tg::GRADE::C), 3);
    EXPECT_EQ(count(twenty, tg::GRADE::D), 2);
    EXPECT_TRUE(tg::NewGameSetup::GradeList(1).empty());
    EXPECT_TRUE(tg::NewGameSetup::GradeList(0).empty());
}

// HARD adds 5 to the NORMAL value for the same draws; EASY keeps 80 % truncated.
TEST_F(MainSceneFixture, DifficultyShiftsComputerParameters) {
    tg::GodData* gd = gdc->GetGodData(tg::GOD::ATHENS);
    ASSERT_NE(gd, nullptr);
    auto deal = [&](tg::GAME_LEVEL level) {
        gdc->gameLevel = level;
        // The same seven draws are queued for each level, which leaves the level as the only
        // difference. They must match what InitializeData draws in number and order; the fifth,
        // 200, is the gold expected at the end.
        for (int i = 0; i < 4; ++i) h.random.PushInt(2);
        h.random.PushInt(200);
        h.random.PushInt(3);
        h.random.PushInt(3);
        tg::NewGameSetup(*gdc, h.random).InitializeData(*gd, tg::GRADE::B);
        return std::array<int32_t, 4>{gd->territorialBattleOffense, gd->chronicalBattleOffense,
                                      gd->intellect, gd->speed};
    };
    const auto normal = deal(tg::GAME_LEVEL::NORMAL);
    const auto hard = deal(tg::GAME_LEVEL::HARD);
    const auto easy = deal(tg::GAME_LEVEL::EASY);
    // A NORMAL value of 52, for instance, has to become 57 on HARD and 41 on EASY, since 41.6 is
    // cut and not rounded.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(hard[i], normal[i] + 5);
        EXPECT_EQ(easy[i], static_cast<int32_t>(static_cast<float>(normal[i]) * 0.8f));
    }
    // The god still holds the values of the last deal, EASY, so this also shows that the reduced
    // speed reached maxSpeed.
    EXPECT_EQ(gd->maxSpeed, gd->speed);
    EXPECT_EQ(gd->gold, 200);
}

// Takes no action of its own: it reads the state in which the fixture hands over the scene.
TEST_F(MainSceneFixture, QuickStartRearmsWelcomeAndNewGodTimer) {
    EXPECT_EQ(gdc->secsUntilNewGodAppearance, 1500);
    EXPECT_EQ(gdc->playerGod, tg::GOD::ROMAN_REP);
    EXPECT_EQ(p->GetIntellect(true), tg::NewGameSetup::kMiddleOfRoulette);
    for (tg::GodData* gd : gdc->GetLiveGodDataList())
        if (gd != p) {
            EXPECT_NE(gd->godGrade, 0) << tg::ToName(gd->god);
        }
}

}  // namespace mainscene
