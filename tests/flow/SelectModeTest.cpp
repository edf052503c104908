// Select mode through its dialogs: the start dialog, the god chooser, the parameter roulette,
// the difficulty dialog, and the loads and new games they lead to.
#include "tests/flow/FrontDoorFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/flow/ChooseGodBoxController.h"
#include "game/flow/NewGameSetup.h"
#include "game/persistence/SaveTexts.h"
#include "game/persistence/SavedGameIO.h"
#include "game/ui/MessageBoxController.h"
#include "game/world/InterSceneParameters.h"

namespace flow {
namespace {

using tg::SETTING_PARAMETER;

class SelectMode : public FrontDoor {
  public:
    // Returns the first parameter dialog that is active in the scene, passing over hidden ones, or
    // null when none is on screen. The tests use the null to tell that the dialog did not open.
    tg::SetParametersBoxController* box() const {
        for (auto* b : h.runtime.activeScene()->FindBehaviours<tg::SetParametersBoxController>())
            if (b->node()->ActiveInHierarchy()) return b;
        return nullptr;
    }
    // Null while no chooser is open. It needs the main scene, since the select mode controller is
    // used without a check.
    tg::LoadCharacterMsgBoxController* chooser() const {
        return Find<tg::SelectModeController>()->chooser();
    }
    // A saved game of `god` in the store, written by a real game of that god.
    void SavedGame(GOD god, float played = 750) {
        // This start goes straight into a game of `god` and leaves it running. A test that wants
        // the chooser afterwards calls ToChooser, whose own Launch registers the scenes again with
        // the default start. A failed assertion in here ends just this helper, not the test that
        // called it.
        Launch({god, tg::GAME_LEVEL::NORMAL, false});
        h.Seconds(3.0);
        ASSERT_EQ(gdc()->playerGod, god);
        // Set right before the save, so the file holds this time almost to the second: the default
        // 750 is 12 minutes 30 seconds.
        gdc()->playedSecs = played;
        ASSERT_TRUE(gdc()->SaveGameData());
    }
    // From the title to the parameter dialog of `god`.
    void ToParameters(GOD god) {
        // The god must have no saved game: with one, the chooser shows the load button in place of
        // chooserChoose, and the press below would wait in vain.
        ToChooser();
        ASSERT_TRUE(PressWhenReady("Choose Box: " + tg::ToName(god)));
        ASSERT_TRUE(PressWhenReady("chooserChoose"));
        h.Seconds(0.6);
        ASSERT_NE(box(), nullptr);
    }
    te::Vec2 Corner(const char* which) const {
        // Just the first letter counts: a 'b' gives the bottom-left corner, anything else the
        // top-right one. The dialog must be open.
        te::Node* n = which[0] == 'b' ? box()->frameBottomLeft : box()->frameTopRight;
        const te::Vec3 w = n->WorldPosition();
        // The corner is a canvas position, and TapScreen takes screen points, so it is converted
        // here.
        return h.runtime.canvasSpace().CanvasToScreen({w.x, w.y});
    }
    // One frame lets the dialog handle the tap before a test reads the value. More frames would
    // let the next counter run on and spoil the tests that need quick taps.
    void TapFrame() {
        h.TapScreen(h.ScreenPointOf(*h.Find("paramFrame")));
        h.Frames(1);
    }
};

// The values 59 to 64 lie below where the counter begins, so they can turn up only once it has
// passed its top and come round again. Both halves of the test rest on this.
TEST_F(SelectMode, ValuesFixedAtOnceAreAtLeast65AndAfterAWrapAnyFrom59To109) {
    ToParameters(GOD::HAN);
    tg::SetParametersBoxController* b = box();
    // Two taps as fast as a player taps: the counter has not wrapped yet, and it runs on from
    // where the first parameter stopped.
    TapFrame();
    TapFrame();
    const int32_t first = b->SetValue(SETTING_PARAMETER::TER_OFF);
    EXPECT_GE(first, 65);
    // Strictly greater holds only while the counter has not wrapped: after 66 the next value is 67
    // or more, whereas a wrap in between could bring it down to 59.
    EXPECT_GT(b->SetValue(SETTING_PARAMETER::CHR_OFF), first);
    EXPECT_LE(b->SetValue(SETTING_PARAMETER::CHR_OFF), 109);
    TapFrame();
    TapFrame();
    // NONE means that all four parameters are fixed. The redo button pressed in the loop below
    // starts from this state.
    ASSERT_EQ(b->currentSettingParameter, SETTING_PARAMETER::NONE);
    // Waiting between taps: every value lies in 59..109 and the wrapped-only ones appear.
    int32_t lowest = 200, highest = 0;
    // Twelve rounds of four taps give 48 values. Both extremes begin beyond the range, so the
    // first value read replaces them.
    for (double wait : {0.05, 0.21, 0.43, 0.47, 0.5, 0.53, 0.58, 0.9, 1.37, 0.02, 0.77, 0.33}) {
        ASSERT_TRUE(PressWhenReady("paramRedo"));
        for (int i = 0; i < 4; ++i) {
            // The wait grows with each parameter, so the taps fall at different points of the
            // counter's run: 0.43 gives waits of 0.43, 0.86, 1.29 and 1.72 seconds.
            h.Seconds(wait * (i + 1));
            TapFrame();
        }
        for (SETTING_PARAMETER p : {SETTING_PARAMETER::TER_OFF, SETTING_PARAMETER::CHR_OFF,
                                    SETTING_PARAMETER::INT, SETTING_PARAMETER::SPEED}) {
            lowest = std::min(lowest, b->SetValue(p));
            highest = std::max(highest, b->SetValue(p));
        }
    }
    EXPECT_GE(lowest, 59);
    // At least one of the values must come from 59 to 64. Without this check a counter that never
    // wrapped would pass too.
    EXPECT_LT(lowest, 65);
    EXPECT_LE(highest, 109);
}

TEST_F(SelectMode, TapsOutsideTheFrameOrWhileNothingRollsDoNothing) {
    ToParameters(GOD::HAN);
    tg::SetParametersBoxController* b = box();
    // Screen y grows downwards, so bl.y is the larger of the two: tr.y - 1 is one pixel above the
    // frame and bl.y + 1 one pixel below it.
    const te::Vec2 bl = Corner("bl"), tr = Corner("tr");
    struct Case {
        const char* what;
        te::Vec2 at;
        bool fixes;
    };
    // The border itself belongs to the frame: a tap exactly on a corner or an edge fixes the
    // value, and one pixel further out does not.
    const Case cases[] = {
        {"left of the frame", {bl.x - 1, (bl.y + tr.y) / 2}, false},
        {"right of the frame", {tr.x + 1, (bl.y + tr.y) / 2}, false},
        {"above the frame", {(bl.x + tr.x) / 2, tr.y - 1}, false},
        {"below the frame", {(bl.x + tr.x) / 2, bl.y + 1}, false},
        {"on the bottom-left corner", bl, true},
        {"on the top-right corner", tr, true},
        {"on the left edge", {bl.x, (bl.y + tr.y) / 2}, true},
        {"on the bottom edge", {(bl.x + tr.x) / 2, bl.y}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SETTING_PARAMETER before = b->currentSettingParameter;
        // With all four values fixed nothing rolls, and a tap that should fix one could not show
        // it. Redo gives the case a rolling counter.
        if (before == SETTING_PARAMETER::NONE) {
            ASSERT_TRUE(PressWhenReady("paramRedo"));
        }
        // Read after the possible redo, since that changes the current parameter by itself. Fixing
        // a value moves on to the next parameter, so a change from here on means that the tap
        // counted.
        const SETTING_PARAMETER rolling = b->currentSettingParameter;
        h.TapScreen(c.at);
        h.Frames(1);
        EXPECT_EQ(b->currentSettingParameter != rolling, c.fixes);
    }
    // All four fixed: nothing rolls, and a tap inside changes nothing.
    while (b->currentSettingParameter != SETTING_PARAMETER::NONE) TapFrame();
    const int32_t speed = b->SetValue(SETTING_PARAMETER::SPEED);
    // Half a second gives a counter that was still rolling in secret the time to move, so an
    // unchanged speed means that it really stands still.
    h.Seconds(0.5);
    TapFrame();
    EXPECT_EQ(b->currentSettingParameter, SETTING_PARAMETER::NONE);
    EXPECT_EQ(b->SetValue(SETTING_PARAMETER::SPEED), speed);
    // Redo starts again from the first parameter, and its own press fixes nothing.
    ASSERT_TRUE(PressWhenReady("paramRedo"));
    h.Frames(2);
    EXPECT_EQ(b->currentSettingParameter, SETTING_PARAMETER::TER_OFF);
    // Redo clears the old values as well: one not yet fixed reads 0 and is drawn as dashes, three
    // for the second parameter and two for the fourth.
    EXPECT_EQ(b->SetValue(SETTING_PARAMETER::CHR_OFF), 0);
    EXPECT_EQ(b->valueTexts[1]->ShapeAs<te::TextShape>()->text, "---");
    EXPECT_EQ(b->valueTexts[3]->ShapeAs<te::TextShape>()->text, "--");
}

TEST_F(SelectMode, TheResumeButtonIsLiveOnlyForAResumableGame) {
    struct Case {
        const char* what;
        bool settings;
        GOD last;
        bool saved;
        const char* label;
    };
    const Case cases[] = {
        {"a first launch", false, GOD::NONE, false, "Resume Last Game"},
        {"no god recorded", true, GOD::NONE, false, "Resume Last Game"},
        {"a god whose game is gone", true, GOD::HAN, false, "Resume Last Game"},
        {"a saved game", true, GOD::HAN, true, "Resume Last Game\n(Han Dynasty)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store, so the files of the case before are removed first. Otherwise
        // a game saved earlier could make the button live.
        for (const std::string& f : store->ListFiles("TQ_Data*")) store->DeleteFile(f);
        if (c.saved) SavedGame(GOD::HAN);
        // Scenes save the settings as they go, which would overwrite what this case sets up. With
        // no store provided while the old scene is left, nothing can be written. The frame carries
        // out the scene change before the store comes back.
        h.runtime.Provide<te::IDeviceStore>(nullptr);
        h.runtime.LoadScene(tg::kTitleScene);
        h.Frames(1);
        h.runtime.Provide<te::IDeviceStore>(store.get());
        if (c.settings) {
            ASSERT_TRUE(store->SaveInt("TQ_Data_SV", "lastAutoSavedGod", static_cast<int>(c.last)));
        } else {
            store->DeleteFile("TQ_Data_SV");
        }
        // The first case comes here with no scene registered, because SavedGame is what launches
        // in the others. Loading an unregistered name would go nowhere.
        if (!h.runtime.HasScene(tg::kMainScene)) Launch();
        h.runtime.LoadScene(tg::kMainScene);
        h.Seconds(1.0);
        auto* start = Find<tg::GameStartMsgBoxController>();
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(start->recoverDataExists, c.saved);
        EXPECT_EQ(start->buttonHoverRecoverGame->interactable, c.saved);
        EXPECT_EQ(start->recoverLabel->ShapeAs<te::TextShape>()->text, c.label);
        // The load button could only play the cancel sound: it is not shown.
        EXPECT_FALSE(h.Find("startLoad")->ActiveInHierarchy());
        // Pressed anyway: the cancel sound and nothing else.
        const size_t cancels = h.audio.CountSound("sfx/CANCEL");
        if (!c.saved) {
            // The handler is called directly because the button is not interactable and a tap
            // would not get through. The sound is compared with an earlier count since the same
            // harness serves all the cases.
            start->OnButtonRecoverGame();
            h.Seconds(0.5);
            EXPECT_EQ(h.audio.CountSound("sfx/CANCEL"), cancels + 1);
            EXPECT_EQ(gdc()->currentGameMode, tg::GAME_MODE::SELECT);
        }
    }
}

TEST_F(SelectMode, ChoosingTheNewGodWithoutASaveGoesToThePlacementOnTheTable) {
    ToChooser();
    ASSERT_TRUE(PressWhenReady("Choose Box: NEWGOD_1"));
    // Other gods without a save show stars and a region here, such as two stars and India. The god
    // still to be created has neither, so both lines are question marks.
    EXPECT_EQ(chooser()->cardText->ShapeAs<te::TextShape>()->text, "???\n???");
    ASSERT_TRUE(PressWhenReady("chooserChoose"));
    h.Seconds(1.0);
    auto* smc = Find<tg::SelectModeController>();
    EXPECT_TRUE(smc->choosingFromTableMode);
    EXPECT_TRUE(smc->selectModeTableUI->ActiveInHierarchy());
    EXPECT_FALSE(smc->selectModeMainChooseUI->ActiveInHierarchy());
    EXPECT_EQ(box(), nullptr);  // not the parameter dialog
    // The chooser is closed, not just hidden behind the table, so the way back has to open a new
    // one.
    EXPECT_EQ(chooser(), nullptr);
    EXPECT_EQ(gdc()->currentGameMode, tg::GAME_MODE::SELECT);
    // Back from the table leads to the chooser again.
    ASSERT_TRUE(PressWhenReady("selectTableBack"));
    h.Seconds(1.5);
    EXPECT_NE(chooser(), nullptr);
    EXPECT_FALSE(smc->choosingFromTableMode);
}

TEST_F(SelectMode, TheChooserShowsASavedGameOrANewGameCard) {
    // 3600 seconds are the "1 hr.  0 min." looked for below.
    SavedGame(GOD::HAN, 3600);
    ToChooser();
    tg::LoadCharacterMsgBoxController* c = chooser();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->boxes.size(), 27u);
    // Every box is thumb-sized on a 540 x 960 screen, inside it, and clear of its neighbours.
    const float scale = h.runtime.canvasSpace().Scale();
    for (tg::ChooseGodBoxController* b : c->boxes) {
        const te::Rect r = b->node()->WorldBounds();
        EXPECT_GE(r.size.x * scale, 44) << tg::ToName(b->god);
        EXPECT_GE(r.size.y * scale, 44) << tg::ToName(b->god);
        // Canvas x is measured from the middle of the screen, so one comparison with 270, half of
        // 540, covers the left and the right edge.
        EXPECT_LE(std::fabs(r.center.x) + r.size.x / 2, 270) << tg::ToName(b->god);
        for (tg::ChooseGodBoxController* o : c->boxes) {
            if (o == b) continue;
            const te::Rect q = o->node()->WorldBounds();
            // Two boxes are clear of each other when their centres lie at least half of both sizes
            // apart on one axis. Boxes 60 wide with centres 60 apart just touch, and that passes.
            const bool apart = std::fabs(r.center.x - q.center.x) >= (r.size.x + q.size.x) / 2 ||
                               std::fabs(r.center.y - q.center.y) >= (r.size.y + q.size.y) / 2;
            EXPECT_TRUE(apart) << tg::ToName(b->god) << " and " << tg::ToName(o->god);
        }
    }
    ASSERT_TRUE(PressWhenReady("Choose Box: HAN"));
    EXPECT_TRUE(c->loadButton->ActiveInHierarchy());
    EXPECT_FALSE(c->chooseButton->ActiveInHierarchy());
    // The line break in front pins the played time to the start of its own line, below the date,
    // which is not checked here.
    EXPECT_NE(c->dateTimeText->ShapeAs<te::TextShape>()->text.find("\n1 hr.  0 min."),
              std::string::npos);
    EXPECT_EQ(c->difficultyText->ShapeAs<te::TextShape>()->text, "<Lv. NORMAL>");
    const std::string left = c->leftColumnText->ShapeAs<te::TextShape>()->text;
    // Dashes stand for an entry that could not be read, so none may appear for a whole save.
    EXPECT_EQ(left.find("---"), std::string::npos) << left;
    ASSERT_TRUE(PressWhenReady("Choose Box: SATAVAHANA"));
    EXPECT_TRUE(c->chooseButton->ActiveInHierarchy());
    EXPECT_FALSE(c->loadButton->ActiveInHierarchy());
    EXPECT_EQ(c->cardText->ShapeAs<te::TextShape>()->text, "★★\nIndia");
    // The vertical name keeps its bars and its last mark, a character a line.
    EXPECT_EQ(tg::ChooseGodBoxController::Vertical("サ｜タヴァ｜ハナ朝˚"),
              "サ\n｜\nタ\nヴ\nァ\n｜\nハ\nナ\n朝\n˚\n");
}

TEST_F(SelectMode, ADamagedSaveChosenInTheChooserLeavesTheSceneAndTheFileUntouched) {
    struct Case {
        const char* what;
        std::function<void(te::IDeviceStore&)> damage;
    };
    const Case cases[] = {
        {"a list of the wrong type",
         [](te::IDeviceStore& s) {
             ASSERT_TRUE(s.Write("TQ_Data_HANGDHAN", "int_list", te::StoreValue{std::string("x")}));
         }},
        {"played as another god",
         [](te::IDeviceStore& s) {
             ASSERT_TRUE(s.SaveInt("TQ_Data_HAN", "playerGod", static_cast<int>(GOD::QIN)));
         }},
        {"a player's god of no game",
         [](te::IDeviceStore& s) { ASSERT_TRUE(s.SaveInt("TQ_Data_HAN", "playerGod", 77)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round writes a good save over the damaged one, so a case has its own damage and
        // nothing left from the round before.
        SavedGame(GOD::HAN);
        c.damage(*store);
        const auto before = store->ListFiles("TQ_Data_HAN*");
        const auto levelBefore = store->LoadInt("TQ_Data_HAN", "gameLevel");
        ToChooser();
        // Taken from the new scene, before the load is tried. If loading changed the gods before
        // finding the damage, this value or the player's god would differ afterwards.
        const auto goldBefore = gdc()->GetGodData(GOD::HAN)->gold;
        ASSERT_TRUE(PressWhenReady("Choose Box: HAN"));
        ASSERT_TRUE(PressWhenReady("chooserLoad"));
        h.Seconds(2.0);
        EXPECT_EQ(gdc()->currentGameMode, tg::GAME_MODE::SELECT);
        EXPECT_EQ(gdc()->playerGod, GOD::NONE);
        EXPECT_EQ(gdc()->GetGodData(GOD::HAN)->gold, goldBefore);
        EXPECT_NE(chooser(), nullptr);
        EXPECT_TRUE(Tappable("mbChooserNoticeOK"));
        // The file names and the stored level are compared to show that a refused load neither
        // deletes the save nor writes over it.
        EXPECT_EQ(store->ListFiles("TQ_Data_HAN*"), before);
        EXPECT_EQ(store->LoadInt("TQ_Data_HAN", "gameLevel"), levelBefore);
        ASSERT_TRUE(PressWhenReady("mbChooserNoticeOK"));
    }
}

TEST_F(SelectMode, ASavedGameChosenInTheChooserLoadsAndPlays) {
    SavedGame(GOD::HAN);
    // Changed and saved once more, so the 345 expected at the end must come from the file:
    // ToChooser builds a new scene with gods of its own.
    gdc()->GetGodData(GOD::HAN)->gold = 345;
    ASSERT_TRUE(gdc()->SaveGameData());
    ToChooser();
    ASSERT_TRUE(PressWhenReady("Choose Box: HAN"));
    ASSERT_TRUE(PressWhenReady("chooserLoad"));
    // Tapped again during the load: one load.
    chooser()->OnButtonChoose();
    h.Seconds(3.0);
    EXPECT_EQ(gdc()->currentGameMode, tg::GAME_MODE::MAIN);
    EXPECT_EQ(gdc()->playerGod, GOD::HAN);
    EXPECT_EQ(gdc()->playerGodData->gold, 345);
    EXPECT_EQ(chooser(), nullptr);
}

// A new game over a god's saved game asks first, naming the god, the save's date and its
// played time; keeping the save changes nothing.
TEST_F(SelectMode, ANewGameOverASavedGameAsksFirst) {
    // 5400 seconds are one hour and a half, the "1 hr.  30 min." expected in the question.
    SavedGame(GOD::HAN, 5400);
    const auto savedGold = store->LoadIntList("TQ_Data_HANGDHAN", "int_list");
    ToChooser();
    ASSERT_TRUE(PressWhenReady("Choose Box: HAN"));
    ASSERT_TRUE(PressWhenReady("chooserAnew"));
    h.Seconds(0.5);
    te::Node* message = h.Find("mbOverwrite")->FindDescendant("Message");
    const std::string text = message->ShapeAs<te::TextShape>()->text;
    EXPECT_NE(text.find("Han Dynasty"), std::string::npos) << text;
    EXPECT_NE(text.find("1 hr.  30 min."), std::string::npos) << text;
    // The expected date is made from the stored file by the same helper, so the question must name
    // the time of the save and not the present one.
    EXPECT_NE(text.find(tg::SaveTexts::SavedDateTimeText(*store, "TQ_Data_HAN", false)),
              std::string::npos)
        << text;
    ASSERT_TRUE(PressWhenReady("mbOverwriteCancel"));
    h.Seconds(0.6);
    EXPECT_EQ(box(), nullptr);
    EXPECT_NE(chooser(), nullptr);
    EXPECT_EQ(store->LoadIntList("TQ_Data_HANGDHAN", "int_list"), savedGold);

    // The second try shows that cancelling left the chooser usable with the same god still
    // selected.
    ASSERT_TRUE(PressWhenReady("chooserAnew"));
    ASSERT_TRUE(PressWhenReady("mbOverwriteOK"));
    h.Seconds(0.6);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->god, GOD::HAN);
}

TEST_F(SelectMode, TheParameterDialogIsForTheGodItIsGiven) {
    ToChooser();
    // Whatever god the chooser shows, the dialog made for QIN sets up QIN.
    ASSERT_TRUE(PressWhenReady("Choose Box: HAN"));
    // Opened directly for QIN while HAN is selected. The god, its data and the message are checked
    // one by one, as each could have been taken from the selection instead.
    gdc()->CreateAndOpenSetParameterMsgBox(GOD::QIN);
    h.Seconds(0.6);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->god, GOD::QIN);
    EXPECT_EQ(box()->thisGodData, gdc()->GetGodData(GOD::QIN));
    EXPECT_NE(box()->mbc->MessageString().find("Qin"), std::string::npos);
}

TEST_F(SelectMode, SecondTapsDuringTheFadesDoNothing) {
    ToParameters(GOD::HAN);
    for (int i = 0; i < 4; ++i) TapFrame();
    tg::SetParametersBoxController* b = box();
    ASSERT_TRUE(PressWhenReady("paramFix"));
    // Called directly, because a tap might no longer find the button once the dialog is closing.
    b->OnButtonFix();  // again, during the wait
    auto* level = Find<tg::ChooseGameLevelMsgBoxController>();
    ASSERT_TRUE(PressWhenReady("levelHard"));
    ASSERT_TRUE(PressWhenReady("levelStart"));
    // The rivals are dealt once: a second start changes none of them.
    std::vector<std::pair<int32_t, int32_t>> dealt;
    // Gold and grade of each god right after the start. No frame runs between the two lists, so a
    // difference can come only from the second call.
    for (tg::GodData* gd : gdc()->GetGodDataList()) dealt.push_back({gd->gold, gd->godGrade});
    level->OnButtonStart();
    std::vector<std::pair<int32_t, int32_t>> after;
    for (tg::GodData* gd : gdc()->GetGodDataList()) after.push_back({gd->gold, gd->godGrade});
    EXPECT_EQ(after, dealt);
    h.Seconds(3.0);
    EXPECT_EQ(gdc()->currentGameMode, tg::GAME_MODE::MAIN);
    EXPECT_EQ(gdc()->gameLevel, tg::GAME_LEVEL::HARD);
    // One start sound in the whole test shows that the repeated start was ignored, not merely
    // without effect on the gods.
    EXPECT_EQ(h.audio.CountSound("sfx/GAME_START"), 1u);
}

TEST_F(SelectMode, TheDifficultyDialogOffersTheTutorialsOnlyToANewPlayer) {
    // The round without a hint comes first, while the store is still new. After it, a game has
    // been played and settings may have been saved.
    for (const bool seenAHint : {false, true}) {
        SCOPED_TRACE(seenAHint);
        ToParameters(GOD::HAN);
        // Set before paramFix is pressed, so that the difficulty dialog finds the list filled when
        // it decides whether the tutorial toggle starts on.
        if (seenAHint) gdc()->tutorialsShownList = {tg::TUTORIAL::WELCOME};
        for (int i = 0; i < 4; ++i) TapFrame();
        ASSERT_TRUE(PressWhenReady("paramFix"));
        h.Seconds(1.0);
        auto* level = Find<tg::ChooseGameLevelMsgBoxController>();
        EXPECT_EQ(level->toggleTutorial->isOn(), !seenAHint);
        // Start waits for a level.
        EXPECT_FALSE(h.Find("levelStart")->ActiveInHierarchy());
        EXPECT_TRUE(h.Find("levelBack")->ActiveInHierarchy());
        // The player's god blinks on the table.
        EXPECT_TRUE(gdc()->GetGodData(GOD::HAN)->battleBlinking);
        ASSERT_TRUE(PressWhenReady("levelEasy"));
        EXPECT_TRUE(h.Find("levelStart")->ActiveInHierarchy());
        EXPECT_TRUE(level->buttonEasy->forceHighlight);
        EXPECT_FALSE(level->buttonNormal->forceHighlight);
        ASSERT_TRUE(PressWhenReady("levelStart"));
        h.Seconds(3.0);
        // A new game always offers the welcome again.
        EXPECT_TRUE(std::find(gdc()->tutorialsShownList.begin(), gdc()->tutorialsShownList.end(),
                              tg::TUTORIAL::WELCOME) == gdc()->tutorialsShownList.end());
        // Still the full 1500 seconds after three seconds of play, and the same on EASY as
        // LaunchTest finds on NORMAL.
        EXPECT_FLOAT_EQ(gdc()->secsUntilNewGodAppearance, 1500.0f);
    }
}

TEST_F(SelectMode, TheGodsSavedListIsReadWithGuards) {
    struct Case {
        const char* what;
        std::vector<int32_t> ints;
        const char* heart;
        const char* region;
        std::optional<GOD> portrait;
    };
    // A whole list has 24 entries. Filling it with 7 makes the heart and the region amount read
    // "7", and index 15 is set apart because it holds the portrait's god.
    std::vector<int32_t> full(24, 7);
    full[15] = static_cast<int32_t>(GOD::ATHENS);
    // Drops index 23, the last entry, where the region amount is read. The heart and the portrait
    // come earlier and must survive.
    std::vector<int32_t> noRegion(full.begin(), full.begin() + 23);
    std::vector<int32_t> hostile = full;
    hostile[15] = 999;
    std::vector<int32_t> nobody = full;
    nobody[15] = 0;
    const Case cases[] = {
        {"a whole list", full, "7", "7", GOD::ATHENS},
        {"no region amount", noRegion, "7", "---", GOD::ATHENS},
        {"a portrait that names no god", hostile, "7", "7", std::nullopt},
        {"a portrait of nobody", nobody, "7", "7", std::nullopt},
        {"three entries", {1, 2, 3}, "3", "---", std::nullopt},
        {"empty", {}, "---", "---", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(store->SaveInt("TQ_Data_NEWGOD_1", "playerGod", 24));
        // Written by hand without playing a game, so lists can be stored that a real save would
        // not produce. With {1, 2, 3} the heart is "3", which puts it at index 2.
        ASSERT_TRUE(store->Write("TQ_Data_NEWGOD_1GDNEWGOD_1", "int_list", te::StoreValue{c.ints}));
        const auto s = tg::SavedGodSummary::Read(*store, GOD::NEWGOD_1, false);
        // A missing value is turned into dashes, so one text comparison covers both a number and
        // its absence.
        EXPECT_EQ(s.heart ? std::to_string(*s.heart) : "---", c.heart);
        EXPECT_EQ(s.regionAmount ? std::to_string(*s.regionAmount) : "---", c.region);
        EXPECT_EQ(s.portrait, c.portrait);
    }
    // A box and the panel with such a list: no portrait, dashes, no crash.
    ToChooser();
    // The last case left an empty list in the store, and the chooser opened by this launch reads
    // that one.
    ASSERT_TRUE(PressWhenReady("Choose Box: NEWGOD_1"));
    EXPECT_NE(chooser()->leftColumnText->ShapeAs<te::TextShape>()->text.find("---"),
              std::string::npos);
}

// Works without the fixture: it has a harness of its own, provides no store, and builds the main
// scene directly with no preload or title before it.
TEST(NewGameLottery, ThePlayersGodMustBeAliveBeforeAnyGradeIsDrawn) {
    talvenor::testing::Harness h;
    tg::PlayableSceneParts parts;
    h.runtime.RegisterScene("Main", [&parts](te::Scene& s) {
        parts = tg::BuildPlayableMainScene(s, Content(), false);
    });
    h.runtime.LoadScene("Main");
    // The builder fills `parts` when the scene is made, so the frame has to run before the
    // controller is taken from it.
    h.Frames(1);
    tg::GameDataController* gdc = parts.world.gdc;
    gdc->playerGod = GOD::HAN;
    gdc->playerGodData = gdc->GetGodData(GOD::HAN);
    gdc->playerGodData->SetToDead();
    // Must exist before InitializeGame runs, or the error it logs would not be caught.
    te::LogCapture log;
    tg::NewGameSetup setup(*gdc, h.random);
    EXPECT_FALSE(setup.InitializeGame());
    EXPECT_TRUE(log.Contains("[ERROR] "));
    // Grades of 0 throughout show that the refusal came before the draw. A later check would leave
    // the rivals graded for a game that never starts.
    for (tg::GodData* gd : gdc->GetGodDataList()) EXPECT_EQ(gd->godGrade, 0) << tg::ToName(gd->god);
}

}  // namespace
}  // namespace flow
