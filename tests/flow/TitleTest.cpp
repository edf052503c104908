// The title sequence: the version text, the introduction's lines, skip at any moment, the eyes
// lighting at their delays and the start button.
#include "tests/flow/FrontDoorFixture.h"

#include "game/flow/StoryLines.h"
#include "game/world/InterSceneParameters.h"

namespace flow {
namespace {

using tg::TitleSceneController;

TEST(TitleTexts, VersionAndIntroductionLines) {
    const std::pair<int32_t, const char*> versions[] = {{205, "ver. 2.0.5"},
                                                        {140, "ver. 1.4.0"},
                                                        {130, "ver. 1.3.0"},
                                                        {999, "ver. 9.9.9"},
                                                        {0, "ver. 0.0.0"}};
    for (const auto& [v, text] : versions) EXPECT_EQ(TitleSceneController::VersionText(v), text);
    EXPECT_EQ(TitleSceneController::VersionText(tg::kVersionNumber), "ver. 2.0.5");

    using Lines = std::vector<std::string>;
    EXPECT_EQ(tg::SplitStoryLines("a\nbc\n"), (Lines{"a\n", "bc\n"}));
    EXPECT_EQ(tg::SplitStoryLines("a\n\nb\n"), (Lines{"a\n", "\n", "b\n"}));
    EXPECT_EQ(tg::SplitStoryLines(""), Lines{});
    // The loader refuses such a text; were one to get here, only its whole lines are shown.
    EXPECT_EQ(tg::SplitStoryLines("a\nb"), Lines{"a\n"});

    // The introduction that ships loses nothing: its lines put together are the whole text.
    for (const std::string* text : {&Content().introduction.ja, &Content().introduction.en}) {
        std::string joined;
        for (const std::string& line : tg::SplitStoryLines(*text)) joined += line;
        EXPECT_EQ(joined, *text);
        EXPECT_GE(tg::SplitStoryLines(*text).size(), 10u);
    }
}

class TitleSequence : public FrontDoor {
  public:
    TitleSceneController* title() const { return Find<TitleSceneController>(); }
    bool Active(const char* name) const {
        te::Node* n = h.Find(name);
        return n && n->ActiveInHierarchy();
    }
    // Seconds from now until the start button shows, or -1 within `limit`.
    double UntilStartShows(double limit) {
        for (double t = 0; t <= limit; t += h.frameSeconds()) {
            if (Active("titleStart")) return t;
            h.Frames(1);
        }
        return -1;
    }
};

// Skip works at any moment of the introduction and leads to the title once: the start button
// after 0.7 + 0.8 + 0.4 s, and no later step of the introduction shows over the title.
TEST_F(TitleSequence, SkipAtAnyMomentShowsTheTitleOnceWithStartAfterItsWaits) {
    Launch();
    for (const double at : {0.05, 1.0, 2.2, 2.9, 3.5, 4.5, 12.0, 30.0}) {
        SCOPED_TRACE(at);
        te::LogCapture log;
        h.runtime.LoadScene(tg::kTitleScene);
        h.Frames(1);
        h.Seconds(at);
        ASSERT_FALSE(Active("titleStart"));
        ASSERT_TRUE(PressWhenReady("titleSkip", 0));
        // The tap itself lasts a few frames; the button is counted from the frame it acted.
        const double waited = UntilStartShows(3.0) + 3 * h.frameSeconds();
        EXPECT_GE(waited, 1.9 - 1e-6);
        EXPECT_LE(waited, 1.9 + 4 * h.frameSeconds());
        EXPECT_TRUE(Active("LogoEN"));
        EXPECT_FALSE(Active("LogoJP"));
        EXPECT_TRUE(Active("Version"));
        EXPECT_FALSE(Active("titleSkip"));
        // Long after, nothing of the introduction came back and the title ran once.
        h.Seconds(40);
        for (const char* part : {"ShownText", "ShowingText", "Paper", "EyesLayer", "MakerLogo"})
            EXPECT_FALSE(Active(part)) << part;
        EXPECT_TRUE(Active("titleStart"));
        EXPECT_EQ(log.Count("Skipped"), 1u);
        EXPECT_TRUE(title()->skipped);
    }
}

TEST_F(TitleSequence, TheIntroductionRunsToTheTitleWithTheEyesLightingAtTheirDelays) {
    Launch();
    ASSERT_EQ(SceneName(), tg::kTitleScene);
    TitleSceneController* t = title();
    // The first line appears the moment the eyes begin.
    double eyesAt = 0;
    while (t->showingText->ShapeAs<te::TextShape>()->text.empty() && eyesAt < 10) {
        h.Frames(1);
        eyesAt += h.frameSeconds();
    }
    ASSERT_LT(eyesAt, 10);
    // The maker's logo, its fades and waits come first: 0.8 + 1.5 + 0.5 + 0.5 s.
    EXPECT_NEAR(eyesAt, 3.3, 0.2);
    const std::pair<GOD, float> delays[] = {{GOD::ROMAN_EMP, 2.5f},    {GOD::ATHENS, 6.5f},
                                            {GOD::PERSIAN_EMP, 13.0f}, {GOD::MAURYA, 18.5f},
                                            {GOD::HAN, 24.0f},         {GOD::GOGURYEO, 28.0f},
                                            {GOD::YAMATAI, 31.5f}};
    double now = 0;
    for (const auto& [god, delay] : delays) {
        SCOPED_TRACE(tg::ToName(god));
        const auto eyes = std::find_if(t->eyes.begin(), t->eyes.end(),
                                       [god = god](const auto& e) { return e.god == god; });
        ASSERT_NE(eyes, t->eyes.end());
        h.Seconds(delay - 0.1 - now);
        EXPECT_EQ(eyes->eyes->color.a, 0.0f);
        h.Seconds(0.6);  // half a second into lighting at 1 a second
        EXPECT_NEAR(eyes->eyes->color.a, 0.5f, 0.1f);
        h.Seconds(0.6);
        EXPECT_EQ(eyes->eyes->color.a, 1.0f);
        EXPECT_EQ(eyes->mask->color.a, 1.0f);
        now = delay + 1.1;
    }
    // Every line was shown, 1.8 s apart, and the title followed on its own.
    const size_t lines = t->IntroTextStringList.size();
    const double end = lines * TitleSceneController::kSecondsPerLine + 1.5 + 1.9;
    const double left = UntilStartShows(end - now + 1.0);
    ASSERT_GE(left, 0);
    EXPECT_NEAR(now + left, end, 0.3);
    EXPECT_FALSE(t->skipped);
    EXPECT_EQ(t->shownText->ShapeAs<te::TextShape>()->text, Content().introduction.en);
}

TEST_F(TitleSequence, StartLoadsTheMainSceneOnceEvenWhenTappedAgain) {
    Launch();
    tg::GetOrCreateInterSceneParameters(h.runtime).newGamePlus = true;
    ASSERT_TRUE(PressWhenReady("titleSkip"));
    ASSERT_TRUE(PressWhenReady("titleStart"));
    // A second tap where the button was, while the scene is on its way.
    h.TapScreen({270, 440});
    title()->OnButtonStart();
    h.Seconds(1.0);
    EXPECT_EQ(SceneName(), tg::kMainScene);
    EXPECT_EQ(mainScenesBuilt, 1);
    EXPECT_FALSE(tg::GetOrCreateInterSceneParameters(h.runtime).newGamePlus);
    int titleMusic = 0;
    for (const auto& e : h.audio.events)
        if (e.kind == talvenor::testing::FakeAudio::Event::Kind::Music && e.name == "bgm/TITLE")
            ++titleMusic;
    EXPECT_EQ(titleMusic, 1);
}

TEST_F(TitleSequence, TheTitleSpeaksTheDeviceLanguage) {
    h.device.language = "ja";
    Launch();
    ASSERT_TRUE(PressWhenReady("titleSkip"));
    ASSERT_GE(UntilStartShows(3.0), 0);
    EXPECT_TRUE(Active("LogoJP"));
    EXPECT_FALSE(Active("LogoEN"));
    EXPECT_EQ(h.Find("titleStart")->FindChild("Label")->ShapeAs<te::TextShape>()->text,
              Content().Text("title.start", true));
}

}  // namespace
}  // namespace flow
