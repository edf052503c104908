/*
 * Checks small visual helpers by stepping time and reading alpha, position, colour or log text:
 * the screen fader, blinkers, mode layers, text fader, progress bar and a few utility classes. The
 * fixture's scene holds just the game data controller; each test adds the behaviour it needs under
 * the canvas and then runs frames. Durations are tested from both sides, with one reading shortly
 * before the expected end and one shortly after it.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "game/ui/Blinkers.h"
#include "game/ui/Fader.h"
#include "game/ui/GuiProgressBar.h"
#include "game/ui/TextFader.h"
#include "game/ui/ToolDataIntegrity.h"
#include "game/ui/UIShowHideController.h"
#include "game/ui/UiButtonList.h"
#include "game/ui/UiRadio.h"
#include "game/world/GameDataController.h"
#include "tests/harness/Harness.h"

using namespace talvenor;
using namespace talvenor::game;
using talvenor::testing::Harness;

namespace {
struct Effects : ::testing::Test {
    Harness h;
    GameDataController* gdc = nullptr;
    void SetUp() override {
        h.runtime.RegisterScene("Main", [this](engine::Scene& s) {
            gdc = s.AddBehaviour<GameDataController>(s.CreateNode("GameDataController"));
        });
        h.runtime.LoadScene("Main");
        h.Frames(1);
    }
    // Creates a canvas node with a 100 by 100 rectangle and attaches the behaviour to it. No frame
    // is run here, so a test can still set fields before the first update.
    template <typename T>
    T* Add(const char* name) {
        engine::Node* n = h.scene().CreateNode(name, &h.scene().canvas());
        n->shape = engine::RectShape{{100, 100}};
        return h.scene().AddBehaviour<T>(n);
    }
};
}  // namespace

TEST_F(Effects, FaderIsFadedInOnlyOnceClearAndThenStopsCoveringTheScreen) {
    auto* fader = Add<Fader>("Fader");
    // The fader makes itself known to the game data as it is added; the delayed fade in the next
    // test relies on this link.
    EXPECT_EQ(gdc->fader, fader);
    fader->FadeOut(0.3f);
    h.Seconds(0.2);
    EXPECT_FALSE(fader->IsFadedOut());
    // 0.2 + 0.15 = 0.35 s, just past the 0.3 s fade.
    h.Seconds(0.15);
    EXPECT_TRUE(fader->IsFadedOut());
    EXPECT_EQ(fader->node()->localPosition, fader->showPosition);

    fader->FadeIn(0.3f);
    h.Seconds(0.2);
    EXPECT_FALSE(fader->IsFadedIn());
    // While it is still partly opaque the fader must stay in place; it moves to hidePosition once
    // it is fully clear.
    EXPECT_EQ(fader->node()->localPosition, fader->showPosition);
    h.Seconds(0.15);
    EXPECT_TRUE(fader->IsFadedIn());
    EXPECT_EQ(fader->node()->localPosition, fader->hidePosition);
}

TEST_F(Effects, GameDataFadeWaitsItsDelayThenFadesForPointThreeSeconds) {
    auto* fader = Add<Fader>("Fader");
    gdc->FadeOut(0.5f);
    // The argument is a delay, not a duration: at 0.45 s nothing has changed, and at 0.85 s the
    // 0.5 s wait and the 0.3 s fade are both over.
    h.Seconds(0.45);
    EXPECT_EQ(fader->alpha(), 0);
    h.Seconds(0.4);
    EXPECT_TRUE(fader->IsFadedOut());
}

TEST_F(Effects, BlinkForCountBlinksOnceAfterItsWaitThenStaysShown) {
    auto* b = Add<ImageBlinker>("Arrow");
    b->StartBlinkForCount(1, 0.3f);
    float lowest = 1;
    int dips = 0;
    bool wasLow = false;
    double firstDip = -1;
    for (int i = 0; i < 180; ++i) {
        h.Frames(1);
        const float a = b->alpha();
        lowest = std::min(lowest, a);
        // A dip counts on the frame where alpha first falls below one half; wasLow keeps the
        // following low frames from counting again.
        if (a < 0.5f && !wasLow) {
            ++dips;
            if (firstDip < 0) firstDip = h.runtime.time().time;
        }
        wasLow = a < 0.5f;
    }
    EXPECT_EQ(dips, 1);
    EXPECT_LT(lowest, 0.05f);
    EXPECT_GT(firstDip, 0.3);
    EXPECT_FLOAT_EQ(b->alpha(), 1);
}

TEST_F(Effects, ArrowRowLightRunsAlongWithTheLastStartingPointFourSecondsAfterTheFirst) {
    auto* row = Add<ArrowBlinker>("Arrows");
    row->loopWaitSec = 5;
    for (int i = 0; i < 5; ++i) row->arrows.push_back(Add<ImageBlinker>("a"));
    row->StartBlinking();
    // -1 marks an arrow whose rise has not been seen yet.
    std::vector<double> started(5, -1);
    for (int f = 0; f < 120; ++f) {
        h.Frames(1);
        // An arrow's start is the first frame on which its alpha lies between 0.5 and 0.99, so a
        // fully lit arrow does not count as started.
        for (int i = 0; i < 5; ++i)
            if (started[i] < 0 && row->arrows[i]->alpha() > 0.5f && row->arrows[i]->alpha() < 0.99f)
                started[i] = h.runtime.time().time;
    }
    for (double s : started) ASSERT_GE(s, 0);
    // Times are sampled once a frame, so the 0.4 s between first and last arrow may be off by one
    // frame.
    EXPECT_NEAR(started[4] - started[0], 0.4, 1.0 / 60 + 1e-6);
    for (int i = 1; i < 5; ++i) EXPECT_GT(started[i], started[i - 1]);
}

TEST_F(Effects, ModeLayersParkApartOutsideTheirMode) {
    struct Case {
        GAME_MODE mode;
        float y;
    };
    // Each mode has its own parking height, so hidden layers of different modes do not lie on top
    // of each other.
    for (const Case& c : {Case{GAME_MODE::SELECT, -8000}, Case{GAME_MODE::BATTLE, -4000},
                          Case{GAME_MODE::TITLE, -6000}, Case{GAME_MODE::MAIN, -2000}})
        EXPECT_EQ(UIShowHideController::HidePosition(c.mode).y, c.y);

    auto* layer = Add<UIShowHideController>("SelectLayer");
    layer->showGameMode = GAME_MODE::SELECT;
    // Set before the first frame: this is the place the layer must return to when its mode comes
    // back.
    layer->node()->localPosition = {0, 50, 0};
    gdc->currentGameMode = GAME_MODE::MAIN;
    h.Frames(2);
    EXPECT_EQ(layer->node()->localPosition, (engine::Vec3{0, -8000, 0}));
    gdc->currentGameMode = GAME_MODE::SELECT;
    h.Frames(1);
    EXPECT_EQ(layer->node()->localPosition, (engine::Vec3{0, 50, 0}));
}

TEST_F(Effects, TextFaderStopsWhenItLeavesTheRange) {
    auto* t = Add<TextFader>("Line");
    t->FadeStart();
    h.Seconds(1.1);
    EXPECT_FALSE(t->fading());
    EXPECT_FLOAT_EQ(t->node()->color.a, 1);
    // Fading has ended by now, so changing the direction is not enough and FadeStart has to be
    // called again.
    t->fading_out = true;
    t->FadeStart();
    h.Seconds(1.1);
    EXPECT_FLOAT_EQ(t->node()->color.a, 0);
}

TEST_F(Effects, DemonstrationAndUtilityPanels) {
    auto* bar = Add<GuiProgressBar>("Bar");
    bar->bar = bar->node();
    bar->text = h.scene().CreateNode("Pct", bar->node());
    bar->text->shape = engine::TextShape{};
    // The size grows by about 1 per second, so 0.5 s gives about 0.5. At 1.1 s it has turned at
    // the top and is near 0.9.
    h.Seconds(0.5);
    EXPECT_NEAR(bar->size(), 0.5f, 0.02f);
    h.Seconds(0.6);  // past the top: on its way back down
    EXPECT_LT(bar->size(), 0.95f);
    // The label cuts off the fraction instead of rounding: a size of 0.899 reads 89.
    EXPECT_EQ(bar->text->ShapeAs<engine::TextShape>()->text,
              std::to_string(static_cast<int>(bar->size() * 100)));

    engine::LogCapture log;
    UiRadio empty;
    empty.Select(0);
    EXPECT_TRUE(log.Contains("WTF?"));
    UiButtonList list;
    EXPECT_EQ(list.Get(3), nullptr);
    EXPECT_TRUE(log.Contains("out of max"));
    int x = 1;
    ToolDataIntegrity::Check(nullptr, "x");
    ToolDataIntegrity::Check(nullptr, "x", true, "while loading");
    ToolDataIntegrity::Check(&x, "gdc");
    // Lines are counted from the end, so what the radio and the list logged earlier does not
    // matter, but each Check must log exactly one line.
    const auto lines = log.Lines();
    EXPECT_EQ(lines[lines.size() - 3], "NullReferenceException");
    EXPECT_EQ(lines[lines.size() - 2], "ArgumentNullException while loading");
    EXPECT_EQ(lines[lines.size() - 1], "gdc is not null");
}
