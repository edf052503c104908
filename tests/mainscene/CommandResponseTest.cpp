#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"
#include "tests/mainscene/MainSceneFixture.h"

namespace mainscene {

using tg::COMMAND;

// A command answers its final OK in the frame that takes the tap: the god is busy with it, the
// command bar is on its way out and the progress line reads the command, all before the next
// frame. The progress bar itself waits for the closing dialog and comes at the latest one frame
// after the last dialog has gone.
class CommandResponse : public MainSceneFixture {
  protected:
    struct Case {
        const char* name;
        COMMAND command;
        const char* okButton;
        const char* progressText;
        std::function<void()> reachFinalDialog;
    };

    void Provision() {
        p->gold = 900;
        p->economy = 1;
        p->heart = 100;
        p->enhancementStoneAmount = 5;
    }
    void Through(std::initializer_list<const char*> buttons) {
        for (const char* b : buttons) {
            ASSERT_TRUE(h.Press(b)) << b << ": " << h.lastError();
            Settle();
        }
    }
    void PressCommand(const char* name) {
        if (!h.Press(name)) {
            ASSERT_TRUE(h.Press("cmdArrowRight")) << h.lastError();
            h.Seconds(0.5);
            ASSERT_TRUE(h.Press(name)) << name << ": " << h.lastError();
        }
        Settle();
    }
    // Chooses 100 gold and places the chosen range by hand on a column with room for it.
    void ChooseColonyAndOpenPrice() {
        PressCommand("cmdColonize");
        Through({"chooseBoxColonizeS", "chooseBoxColonizeOK"});
        ASSERT_EQ(p->commandInProgress, COMMAND::EXPAND_CHOOSING);
        tg::RegionData* column = parts.world.columns[5];
        column->breadth = 40;
        tg::OccupiedRegionController* orc = msc->expandableORC;
        orc->expandableObject = true;
        orc->occupiedRegionID = column->regionID;
        orc->regionData = column;
        orc->fromYear = -200;
        orc->toYear = -170;
        msc->OpenColonizeBox();
        Settle();
    }
};

TEST_F(CommandResponse, EveryCommandRunsFromTheFrameOfItsOK) {
    const Case cases[] = {
        {"develop", COMMAND::DEVELOP, "mbDevelopOK", "Developing...",
         [this] {
             PressCommand("cmdDevelop");
             Through({"chooseBoxDevelopS", "chooseBoxDevelopOK"});
         }},
        {"heart", COMMAND::INCREASE_HEART, "mbHeartOK", "Increasing Heart",
         [this] {
             PressCommand("cmdHeart");
             Through({"chooseBoxHeartS", "chooseBoxHeartOK"});
         }},
        {"search", COMMAND::SEARCH, "mbSearchOK", "Searching...",
         [this] { PressCommand("cmdSearch"); }},
        {"colonize", COMMAND::COLONIZE, "mbColonizeOK", "Colonizing...",
         [this] { ChooseColonyAndOpenPrice(); }},
        {"enhance", COMMAND::ENH_PARAMETER, "proceedEnhOK", nullptr,
         [this] {
             PressCommand("cmdEnhance");
             Through({"enhMenuParameters", "enhUp_SPEED", "enhParamProceed"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Provision();
        c.reachFinalDialog();
        if (HasFatalFailure()) return;

        talvenor::engine::Node* okNode = h.Find(c.okButton);
        ASSERT_NE(okNode, nullptr);
        auto* ok = okNode->GetBehaviour<talvenor::engine::Button>();
        ASSERT_NE(ok, nullptr);
        int64_t okFrame = -1;
        COMMAND inOkFrame = COMMAND::NONE;
        const std::function<void()> original = ok->onClick;
        ok->onClick = [&] {
            original();
            okFrame = h.runtime.time().frameCount;
            inOkFrame = p->commandInProgress;
        };
        ASSERT_TRUE(h.Press(c.okButton)) << h.lastError();
        ok->onClick = original;

        // Press ends with the frame that released the finger: the OK was that frame's.
        ASSERT_EQ(okFrame, h.runtime.time().frameCount);
        EXPECT_EQ(inOkFrame, c.command);
        EXPECT_EQ(p->commandInProgress, c.command);
        EXPECT_GT(p->totalSecsPerCommand, 0);
        EXPECT_TRUE(parts.commandButtons->HidePending() || !parts.commandButtons->showing);
        if (c.progressText) {
            EXPECT_EQ(parts.progressBar->textENG, c.progressText);
        }

        int64_t dialogsGone = -1, barShown = -1;
        for (int i = 0; i < 120 && barShown < 0; ++i) {
            h.Frames(1);
            const int64_t f = h.runtime.time().frameCount;
            if (dialogsGone < 0 && !AnyDialogOpen()) dialogsGone = f;
            if (barShown < 0 && parts.progressBar->showing) barShown = f;
        }
        ASSERT_GE(dialogsGone, 0) << "a dialog stayed open";
        ASSERT_GE(barShown, 0) << "the progress bar never showed";
        EXPECT_LE(barShown - dialogsGone, 1);
        EXPECT_EQ(p->commandInProgress, c.command);

        // Back to an idle god for the next case.
        p->commandInProgress = COMMAND::NONE;
        p->previousCIP = COMMAND::NONE;
        Settle();
    }
}

// The automatic save runs once per turn end (not once from the god and again from the scene),
// and stopping a rest saves too, so a rest cut short is not lost.
TEST_F(CommandResponse, TurnEndAndStoppingRestEachSaveOnce) {
    const std::string save = "【SAVE】Saving game data to TQ_Data_ROMAN_REP";
    talvenor::engine::LogCapture log;
    Provision();
    PressCommand("cmdDevelop");
    Through({"chooseBoxDevelopS", "chooseBoxDevelopOK", "mbDevelopOK"});
    ASSERT_EQ(p->commandInProgress, COMMAND::DEVELOP);
    EXPECT_EQ(log.Count(save), 0u);
    h.Seconds(p->totalSecsPerCommand + 0.5);
    ASSERT_EQ(p->commandInProgress, COMMAND::NONE);
    EXPECT_EQ(log.Count(save), 1u);

    PressCommand("cmdRest");
    ASSERT_EQ(p->commandInProgress, COMMAND::REST);
    h.Seconds(2);
    EXPECT_EQ(log.Count(save), 1u);
    ASSERT_TRUE(h.Press("stopRestButton")) << h.lastError();
    h.Frames(2);
    EXPECT_EQ(p->commandInProgress, COMMAND::NONE);
    EXPECT_EQ(log.Count(save), 2u);
}

}  // namespace mainscene
