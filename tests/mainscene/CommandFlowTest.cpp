/*
 * Plays the main scene's commands through their named buttons and checks refusals, amounts,
 * payment and which windows show. A test first writes gold, heart or economy into the player's
 * god, then presses a button, lets frames run and reads the result from the god, the game data and
 * the scene's parts. Order matters within a test: a dialog left open from one step has to be
 * closed before the next command is pressed. Presses are asserted, because the checks after them
 * mean nothing if the button was not reached.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/world/RegionData.h"
#include "tests/mainscene/MainSceneFixture.h"

namespace mainscene {

using tg::COMMAND;

TEST_F(MainSceneFixture, CommandBarShowsAtTheStartOfPlay) {
    EXPECT_EQ(gdc->currentGameMode, tg::GAME_MODE::MAIN);
    EXPECT_EQ(gdc->msc, msc);
    EXPECT_TRUE(parts.commandButtons->showing);
    EXPECT_TRUE(msc->ACommandButtonIsShowing());
    // Time stands still while the bar waits for a choice; the develop test below shows it flowing
    // again once a command runs.
    EXPECT_TRUE(gdc->TimeFlowHalted());
}

// The refusal of develop names the first reason: gold before the economy's ceiling.
TEST_F(MainSceneFixture, DevelopRefusalsNameTheReason) {
    // In the first case both reasons hold and gold must win; the second has only the gold reason
    // and the third only the ceiling.
    struct Case {
        int gold;
        bool atCeiling;
        const char* message;
    } cases[] = {
        {30, true, "You need at least 50 gold to develop."},
        {30, false, "You need at least 50 gold to develop."},
        {100, true,
         "The economy is at its max. You need to expand the region to increase the max amount."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        p->gold = c.gold;
        // The ceiling is asked of the god, so the case holds whatever the maximum is; 1 leaves
        // room to grow.
        p->economy = c.atCeiling ? p->GetMaxRegionParameterAmount() : 1;
        // The count runs on across the cases, so each one compares with the value just before its
        // own press.
        const int cancels = Played("sfx/CANCEL");
        ASSERT_TRUE(h.Press("cmdDevelop")) << h.lastError();
        h.Frames(2);
        EXPECT_EQ(Played("sfx/CANCEL"), cancels + 1);
        EXPECT_TRUE(DialogOpen(msc->mbNormal));
        EXPECT_EQ(NormalMessage(), c.message);
        // A refusal must stop before the amount box opens.
        EXPECT_FALSE(DialogOpen(parts.chooseBoxDevelop->msgBoxCtr));
        Settle();
        ASSERT_TRUE(h.Press("mbNormalOK")) << h.lastError();
        Settle();
    }
}

TEST_F(MainSceneFixture, FullHeartGetsTheCancelSoundAlone) {
    // Plenty of gold, so the full heart is the only possible reason for the refusal.
    p->gold = 500;
    p->heart = p->maxHeart;
    ASSERT_TRUE(h.Press("cmdHeart")) << h.lastError();
    h.Frames(2);
    EXPECT_EQ(Played("sfx/CANCEL"), 1);
    EXPECT_FALSE(AnyDialogOpen());

    // Now the heart has room and 40 gold is the obstacle, which is answered with a message as well
    // as a refusal.
    p->heart = 10;
    p->gold = 40;
    ASSERT_TRUE(h.Press("cmdHeart"));
    h.Frames(2);
    EXPECT_EQ(NormalMessage(), "You need at least 50 gold to increase heart.");
}

// Colonization costs heart as well: a tenth of the amount. The develop box asks gold alone.
TEST_F(MainSceneFixture, AmountButtonsFollowGoldAndForColonizationHeart) {
    p->gold = 500;
    // Amount S is 100 gold and asks for 10 heart, which 15 covers; M is 200 gold and asks for 20,
    // so M and L must be off.
    p->heart = 15;
    struct Case {
        const char* command;
        tg::ChooseAndProceedBoxController* box;
        bool s, m, l;
    } cases[] = {
        {"cmdColonize", parts.chooseBoxColonize, true, false, false},
        {"cmdDevelop", parts.chooseBoxDevelop, true, true, true},
    };
    // Keeps the develop command clear of its ceiling refusal, which would open a message instead
    // of the box.
    p->economy = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(h.Press(c.command)) << h.lastError();
        Settle();
        EXPECT_TRUE(DialogOpen(c.box->msgBoxCtr));
        EXPECT_EQ(c.box->buttonS->interactable, c.s);
        EXPECT_EQ(c.box->buttonM->interactable, c.m);
        EXPECT_EQ(c.box->buttonL->interactable, c.l);
        // No amount has been picked yet, so there is nothing to confirm.
        EXPECT_FALSE(c.box->okButton->interactable);
        c.box->Close();
        Settle();
    }
}

TEST_F(MainSceneFixture, DevelopRunsThroughBoxAndConfirmationAndPaysOnlyAtTheEnd) {
    p->gold = 500;
    p->economy = 1;
    ASSERT_TRUE(h.Press("cmdDevelop"));
    Settle();
    ASSERT_TRUE(h.Press("chooseBoxDevelopM")) << h.lastError();
    h.Frames(1);
    EXPECT_EQ(parts.chooseBoxDevelop->chosenAmount, 200);
    ASSERT_TRUE(h.Press("chooseBoxDevelopOK")) << h.lastError();
    Settle();
    ASSERT_TRUE(DialogOpen(msc->mbDevelopOK));
    // Asked before the payment, while the god is in the same state the message was built from.
    const int a = p->GetDevelopmentAmount(200);
    EXPECT_EQ(msc->mbDevelopOK->MessageString(),
              "Use 200 gold to develop economy by " + std::to_string(a) + ".\nProceed?");
    // Both the box and the confirmation have been reached, yet nothing is paid until the last OK
    // takes the 200.
    EXPECT_EQ(p->gold, 500);
    ASSERT_TRUE(h.Press("mbDevelopOK")) << h.lastError();
    h.Frames(1);
    EXPECT_EQ(p->commandInProgress, COMMAND::DEVELOP);
    EXPECT_EQ(p->gold, 300);
    Settle();
    // The opposite of the start of play: the bar is gone and time flows while the command runs.
    EXPECT_FALSE(parts.commandButtons->showing);
    EXPECT_FALSE(gdc->TimeFlowHalted());
}

// The bar is asked to hide on every frame a command runs; a Show right after must stand.
TEST_F(MainSceneFixture, ShowCancelsAHideStillQueued) {
    auto* bar = parts.commandButtons;
    for (int i = 0; i < 4; ++i) {
        bar->Hide();
        h.Frames(1);
    }
    // No frame runs between the last Hide and this Show, so a hide may still be queued at this
    // point.
    bar->Show();
    // Long enough for a leftover hide to take effect and be noticed.
    h.Seconds(0.3);
    EXPECT_TRUE(bar->showing);
    EXPECT_FALSE(bar->HidePending());
}

TEST_F(MainSceneFixture, RestFlowsUntilStoppedAndBottomWindowHidesUnderADialog) {
    // The rest button is reached by moving the bar to the right first, and the half second lets
    // that movement finish.
    ASSERT_TRUE(h.Press("cmdArrowRight")) << h.lastError();
    h.Seconds(0.5);
    ASSERT_TRUE(h.Press("cmdRest")) << h.lastError();
    Settle();
    EXPECT_EQ(p->commandInProgress, COMMAND::REST);
    EXPECT_FALSE(gdc->TimeFlowHalted());
    EXPECT_TRUE(parts.restWindow->showing);

    // Any dialog will do here; the text does not matter. The three bottom parts must give way to
    // it although the rest goes on.
    msc->OpenMessageBox("a", "a", "b", "b");
    h.Frames(2);
    EXPECT_FALSE(parts.restWindow->showing);
    EXPECT_FALSE(parts.progressBar->showing);
    EXPECT_FALSE(parts.messageLine->showing);
    // The stop button is pressed only once the dialog is out of the way.
    msc->mbNormal->Close();
    Settle();

    ASSERT_TRUE(h.Press("stopRestButton")) << h.lastError();
    h.Frames(2);
    EXPECT_EQ(p->commandInProgress, COMMAND::NONE);
    EXPECT_TRUE(parts.commandButtons->showing);
    EXPECT_TRUE(parts.messageLine->showing);
}

TEST_F(MainSceneFixture, BattleNeedsGoldEqualToHeartAndLightsOnlyNeighbours) {
    // The two halves sit on either side of the limit: 299 gold against 300 heart is refused, and
    // exactly 300 is enough.
    p->heart = 300;
    p->gold = 299;
    ASSERT_TRUE(h.Press("cmdBattle")) << h.lastError();
    h.Frames(2);
    EXPECT_EQ(NormalMessage(), "You need the amount of gold equal to the heart to battle.");
    msc->mbNormal->Close();
    Settle();

    p->gold = 300;
    ASSERT_TRUE(h.Press("cmdBattle"));
    h.Frames(2);
    EXPECT_EQ(p->commandInProgress, COMMAND::BATTLE_CHOOSING);
    EXPECT_EQ(parts.messageLine->text(), "Choose the country to invade.");
    int blinking = 0;
    for (tg::GodData* gd : gdc->GetGodDataList()) {
        // Compared in both directions, so a god who cannot be fought must not blink either.
        EXPECT_EQ(gd->battleBlinking, p->CanBattleWith(gd->god)) << tg::ToName(gd->god);
        blinking += gd->battleBlinking;
    }
    // Without this the loop would also pass if no god could be fought and none blinked.
    EXPECT_GT(blinking, 0);
    EXPECT_FALSE(p->battleBlinking);
    Settle();
    EXPECT_TRUE(parts.backButton->showing);
    EXPECT_TRUE(gdc->TimeFlowHalted());

    ASSERT_TRUE(h.Press("backButton")) << h.lastError();
    h.Frames(2);
    EXPECT_EQ(p->commandInProgress, COMMAND::NONE);
    // Backing out of the choice costs nothing, even though the gold was required to get there.
    EXPECT_EQ(p->gold, 300);
    for (tg::GodData* gd : gdc->GetGodDataList()) EXPECT_FALSE(gd->battleBlinking);
    EXPECT_EQ(parts.messageLine->text(), "Choose the next command");
}

TEST_F(MainSceneFixture, SearchResultTexts) {
    tg::ItemData gold;
    gold.itemType = tg::ITEM_TYPE::GOLD;
    // For an item of type GOLD the durability carries the amount found.
    gold.durability = 37;
    msc->ShowSearchResult(&gold);
    EXPECT_EQ(msc->mbSearchResult->MessageString(), "No item found, but found 37 gold!");
    EXPECT_TRUE(parts.searchResult->foundGold);
    // Closed at once so that the second result can be shown without waiting.
    msc->mbSearchResult->InstantClose();
    // A null item stands for an empty search.
    msc->ShowSearchResult(nullptr);
    EXPECT_EQ(msc->mbSearchResult->MessageString(), "Nothing was found...");
    h.Frames(2);
    // Counted over both results, so finding gold must not have played the failure sound.
    EXPECT_EQ(Played("sfx/FAILURE"), 1);
}

}  // namespace mainscene
