/*
 * Drives message boxes through opening, closing and button presses, and checks text localization.
 * The fixture builds a plain notice and a confirm box with a cancel button and speed toggle, next
 * to the controller that tells the rest of the game whether a box is open. Opening and closing are
 * animations advanced by frames, so the tests read the isOpen, opening and closing flags together
 * with the scale of the box. The last test builds its own scenes, one for each device language.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/gods/GodData.h"
#include "game/gods/SceneGods.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/MessageBoxFactory.h"
#include "game/ui/MessageBoxesController.h"
#include "game/ui/TextLocalizer.h"
#include "game/world/GameDataController.h"
#include "tests/harness/Harness.h"

using namespace talvenor;
using namespace talvenor::game;
using talvenor::testing::Harness;

namespace {

struct Dialogs : ::testing::Test {
    Harness h;
    GameDataController* gdc = nullptr;
    GodData* player = nullptr;
    MessageBoxesController* boxes = nullptr;
    MessageBoxController* notice = nullptr;
    MessageBoxController* confirm = nullptr;

    void SetUp() override {
        h.runtime.RegisterScene("Main", [this](engine::Scene& s) {
            gdc = s.AddBehaviour<GameDataController>(s.CreateNode("GameDataController"));
            SceneGods::InstallOn(*gdc);
            player = s.AddBehaviour<GodData>(s.CreateNode("PlayerGod"));
            player->god = GOD::ROMAN_EMP;
            gdc->playerGod = GOD::ROMAN_EMP;
            boxes = s.AddBehaviour<MessageBoxesController>(s.CreateNode("MessageBoxes"));
            notice = MakeMessageBox(s, &s.canvas(), "mbNormal");
            // Only the confirm box gets a look of its own; the speed toggle test depends on
            // speedToggle being set here.
            MessageBoxLook look;
            look.cancelButton = true;
            look.speedToggle = true;
            confirm = MakeMessageBox(s, &s.canvas(), "mbDevelop", look);
        });
        h.runtime.LoadScene("Main");
        h.Frames(1);
    }
};

}  // namespace

TEST_F(Dialogs, OpensAsAStripThenWidensAndCountsAsOpenUntilFullyShrunk) {
    engine::LogCapture log;
    notice->Open();
    EXPECT_TRUE(log.Contains("Opening message box"));
    EXPECT_TRUE(notice->isOpen);
    EXPECT_FALSE(notice->okButtonObj->activeSelf());
    // messageBoxOpen is refreshed by the controller's update, so it is read a frame after the box
    // itself has changed.
    h.Frames(1);
    EXPECT_TRUE(boxes->messageBoxOpen);
    // 1/8 s to full height, then about 0.2 s to full width; the OK button shows at the end.
    h.Seconds(0.125);
    EXPECT_FLOAT_EQ(notice->msgBoxObj->localScale.y, 1);
    // Height grows first: with the box at full height, the width has only begun to follow.
    EXPECT_LT(notice->msgBoxObj->localScale.x, 0.5f);
    // 0.125 + 0.25 s is more than the whole opening of about 0.33 s.
    h.Seconds(0.25);
    EXPECT_FALSE(notice->opening);
    EXPECT_EQ(notice->msgBoxObj->localScale.x, 1);
    EXPECT_TRUE(notice->okButtonObj->activeSelf());

    notice->Close();
    h.Seconds(0.2);
    EXPECT_TRUE(notice->isOpen);  // still shrinking: time stays stopped
    h.Seconds(0.2);
    EXPECT_FALSE(notice->isOpen);
    EXPECT_FALSE(notice->msgBoxObj->activeSelf());
    h.Frames(1);
    EXPECT_FALSE(boxes->messageBoxOpen);
}

TEST_F(Dialogs, ClosedWhileOpeningKeepsGrowingFirst) {
    notice->Open();
    h.Frames(3);
    // Close during the opening is put off, not dropped. Growing at 8 heights a second, six frames
    // of 1/60 s give about 0.8; had shrinking begun at once, the height would be back near 0.
    notice->Close();
    h.Frames(3);
    EXPECT_TRUE(notice->opening);
    EXPECT_GT(notice->msgBoxObj->localScale.y, 0.3f);
    // One second covers the rest of the opening and the whole closing that follows it.
    h.Seconds(1.0);
    EXPECT_FALSE(notice->opening);
    EXPECT_FALSE(notice->isOpen);
}

TEST_F(Dialogs, CloseFinishesWhenTheHeightLandsExactlyOnZero) {
    // At 1/64 s a frame takes exactly 1/8 of the height: the last step lands on 0, not below.
    h.SetFrameSeconds(1.0f / 64);
    // InstantOpen skips the growth, so the shrinking starts from a height of exactly 1. Since 1/8
    // is exact in binary, eight steps leave exactly 0 with no rounding error.
    notice->InstantOpen();
    notice->Close();
    h.Seconds(1.0);
    EXPECT_FALSE(notice->closing);
    EXPECT_FALSE(notice->isOpen);
}

TEST_F(Dialogs, SpeedUpToggleIsOffAndShownOnlyWithStones) {
    struct Case {
        int stones;
        bool shown;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{7, true}}) {
        player->enhancementStoneAmount = c.stones;
        // Switched on beforehand, so the check below proves that Open resets it even when an
        // earlier command left it on.
        confirm->toggleEnhanceCommandSpeed->SetIsOn(true);
        confirm->Open();
        EXPECT_FALSE(confirm->toggleEnhanceCommandSpeed->isOn()) << c.stones;
        EXPECT_EQ(confirm->toggleEnhanceCommandSpeed->node()->activeSelf(), c.shown) << c.stones;
        // Closed without animation, so the next case starts from a closed box.
        confirm->InstantClose();
    }
}

TEST_F(Dialogs, TextsFollowTheLanguageFlag) {
    gdc->inJapanese = false;
    notice->Open("お知らせ", "Notice", "金が足りません。", "Not enough gold.");
    EXPECT_EQ(notice->TitleString(), "Notice");
    EXPECT_EQ(notice->MessageString(), "Not enough gold.");
    gdc->inJapanese = true;
    // The text is set again after the flag changes, because the language is chosen when a text is
    // handed over.
    notice->setMessageText("金が足りません。", "Not enough gold.");
    EXPECT_EQ(notice->MessageString(), "金が足りません。");
}

TEST_F(Dialogs, CloseAllClosesOnlyOpenBoxesAndButtonsWaitForTheAnimation) {
    notice->InstantOpen();
    boxes->CloseAllMessageBoxes();
    EXPECT_TRUE(notice->closing);
    // A box that was not open must not start closing, or it would run the shrinking animation from
    // a hidden state.
    EXPECT_FALSE(confirm->closing);
    h.Seconds(1);
    // After a second the box is gone, and its button can no longer be pressed.
    EXPECT_FALSE(h.Press("mbNormalOK"));

    int ok = 0;
    // Replaces the button's own action with a counter, so one press must give exactly one call.
    notice->okButtonObj->GetBehaviour<engine::Button>()->onClick = [&] { ++ok; };
    notice->Open();
    EXPECT_FALSE(h.Press("mbNormalOK"));  // hidden while it animates
    h.Seconds(0.5);
    EXPECT_TRUE(h.Press("mbNormalOK")) << h.lastError();
    EXPECT_EQ(ok, 1);
}

TEST_F(Dialogs, HiddenOkButtonMovesOutOfViewAndBack) {
    const auto start = notice->okButtonObj->localPosition;
    notice->HideOKButton();
    // The button is moved 2000 to the left instead of being deactivated, and showing it must
    // restore the saved place exactly.
    EXPECT_EQ(notice->okButtonObj->localPosition.x, start.x - 2000);
    notice->ShowOKButton();
    EXPECT_EQ(notice->okButtonObj->localPosition, start);
    // With false the button stays in place but no longer takes input.
    notice->HoverOKButton(false);
    EXPECT_FALSE(notice->okButtonObj->GetBehaviour<engine::Button>()->interactable);
}

TEST(TextLocalizerTest, EnglishDevicesGetTheEnglishTextAndScale) {
    for (const char* lang : {"en", "ja"}) {
        // A fresh harness for each language, and the language is set before the scene loads, so
        // the localizer already finds it when it starts.
        Harness h;
        h.device.language = lang;
        engine::Node* text = nullptr;
        h.runtime.RegisterScene("Title", [&](engine::Scene& s) {
            text = s.CreateNode("StartLabel", &s.canvas());
            engine::TextShape t;
            t.text = "はじめる";
            t.box = {200, 40};
            text->shape = t;
            auto* loc = s.AddBehaviour<TextLocalizer>(text);
            loc->englishText = "Start";
            loc->englishFontScale = 0.8f;
            auto* onlyEn =
                s.AddBehaviour<ActivateInEnglishMode>(s.CreateNode("EnglishLogo", &s.canvas()));
            (void)onlyEn;
        });
        h.runtime.LoadScene("Title");
        h.Frames(1);
        const auto* t = text->ShapeAs<engine::TextShape>();
        // Wrapped in a std::string because comparing two char pointers would compare addresses,
        // not characters.
        if (std::string(lang) == "en") {
            EXPECT_EQ(t->text, "Start");
            EXPECT_FLOAT_EQ(text->localScale.x, 0.8f);
            // The box is widened to make up for the scale: 200 / 0.8 = 250, which at a scale of
            // 0.8 covers 200 again.
            EXPECT_FLOAT_EQ(t->box.x, 250);
            EXPECT_TRUE(h.Find("EnglishLogo")->activeSelf());
        } else {
            EXPECT_EQ(t->text, "はじめる");
            EXPECT_FLOAT_EQ(text->localScale.x, 1);
            EXPECT_FALSE(h.Find("EnglishLogo")->activeSelf());
        }
    }
}
