// The first-time hints of the main scene: when each opens, that it opens once, what the welcome
// says, and how hints that follow one another share the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "game/ui/HowToPlayController.h"
#include "game/ui/TutorialsController.h"
#include "tests/mainscene/MainSceneFixture.h"

using namespace mainscene;

namespace {

using tg::TUTORIAL;

class TutorialsTest : public MainSceneFixture {
  protected:
    talvenor::engine::LogCapture log;
    tg::TutorialsController* tc = nullptr;

    TutorialsTest() { sceneOptions.tutorials = true; }
    void SetUp() override {
        MainSceneFixture::SetUp();
        tc = parts.tutorials;
        ASSERT_NE(tc, nullptr);
    }

    tg::TutorialMsgBoxController* Hint(TUTORIAL t) const {
        for (tg::TutorialMsgBoxController* hint : tc->liveHints())
            if (hint->tutorialID == t) return hint;
        return nullptr;
    }
    // On screen: made, opened, and the player can read it.
    bool Open(TUTORIAL t) const {
        tg::TutorialMsgBoxController* hint = Hint(t);
        return hint && hint->mbc->isOpen && hint->mbc->msgBoxObj->ActiveInHierarchy();
    }
    bool Shown(TUTORIAL t) const {
        const auto& l = gdc->tutorialsShownList;
        return std::find(l.begin(), l.end(), t) != l.end();
    }
    // Presses the hint's OK once its button shows.
    bool CloseHint(TUTORIAL t) {
        const std::string ok = "hint" + tg::ToName(t) + "OK";
        for (int i = 0; i < 200 && !h.Press(ok); ++i) h.Frames(1);
        return !Open(t) || Hint(t)->closed;
    }
    int HeavenlyVoices() const { return Played("sfx/HEAVENLY_VOICE"); }
    // The two hints every new game opens with, read and closed.
    void CloseOpeningHints() {
        h.Seconds(2.0);
        ASSERT_TRUE(CloseHint(TUTORIAL::WELCOME));
        h.Seconds(0.5);
        ASSERT_TRUE(CloseHint(TUTORIAL::CHRN_TABLE));
        h.Seconds(1.0);
        ASSERT_TRUE(tc->liveHints().empty());
    }
};

TEST_F(TutorialsTest, TheWelcomeOpensAfterMainModeBeginsWithItsSoundAndFramesAfterIt) {
    // SetUp switched to main mode three frames ago; the welcome waits 1.5 s, holding time.
    EXPECT_TRUE(tc->tutorialShowing);
    EXPECT_TRUE(AnyDialogOpen());
    h.Seconds(1.3);
    EXPECT_FALSE(Open(TUTORIAL::WELCOME));
    EXPECT_EQ(HeavenlyVoices(), 0);
    h.Seconds(0.3);
    tg::TutorialMsgBoxController* welcome = Hint(TUTORIAL::WELCOME);
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(welcome->mbc->isOpen);
    EXPECT_EQ(HeavenlyVoices(), 1);
    EXPECT_FALSE(welcome->frameObj->activeSelf()) << "the frame comes half a second later";
    h.Seconds(0.6);
    EXPECT_TRUE(welcome->frameObj->ActiveInHierarchy());
    EXPECT_NE(welcome->mbc->MessageString().find(p->GetNameText()), std::string::npos);
}

TEST_F(TutorialsTest, ClosingTheWelcomeOpensTheTableHintLaterAndKeepsTimeHeldUntilItCloses) {
    h.Seconds(2.0);
    ASSERT_TRUE(Open(TUTORIAL::WELCOME));
    tg::TutorialMsgBoxController* welcome = Hint(TUTORIAL::WELCOME);
    ASSERT_TRUE(CloseHint(TUTORIAL::WELCOME)) << h.lastError();
    EXPECT_TRUE(Shown(TUTORIAL::WELCOME));
    h.Seconds(0.25);
    EXPECT_FALSE(Open(TUTORIAL::CHRN_TABLE)) << "the table hint waits 0.3 s";
    h.Seconds(0.1);
    tg::TutorialMsgBoxController* table = Hint(TUTORIAL::CHRN_TABLE);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->mbc->isOpen);

    // The welcome goes 0.5 s after its close; the table hint it opened stays, and so does the
    // hold on time and taps.
    h.Seconds(0.4);
    EXPECT_EQ(Hint(TUTORIAL::WELCOME), nullptr);
    EXPECT_EQ(h.Find("hintWELCOMEHint"), nullptr);
    (void)welcome;
    ASSERT_EQ(Hint(TUTORIAL::CHRN_TABLE), table);
    EXPECT_TRUE(Open(TUTORIAL::CHRN_TABLE));
    EXPECT_NE(h.Find("hintCHRN_TABLEHint"), nullptr);
    EXPECT_TRUE(tc->tutorialShowing);
    EXPECT_TRUE(AnyDialogOpen());
    EXPECT_FALSE(h.Press("cmdDevelop")) << "a hint on screen takes the taps";

    ASSERT_TRUE(CloseHint(TUTORIAL::CHRN_TABLE));
    h.Seconds(0.6);
    EXPECT_FALSE(tc->tutorialShowing);
    EXPECT_TRUE(tc->liveHints().empty());
    EXPECT_EQ(h.Find("hintCHRN_TABLEHint"), nullptr);
    EXPECT_TRUE(Shown(TUTORIAL::CHRN_TABLE));
}

TEST_F(TutorialsTest, AHintShownOnceNeverOpensAgainUntilTheListIsReset) {
    CloseOpeningHints();
    const int voices = HeavenlyVoices();

    // Main mode begins again (after a battle, a load): nothing opens.
    log.Clear();
    msc->SwitchToMainMode();
    EXPECT_FALSE(tc->tutorialShowing);
    h.Seconds(3.0);
    EXPECT_TRUE(tc->liveHints().empty());
    EXPECT_EQ(HeavenlyVoices(), voices);
    EXPECT_TRUE(log.Contains("Tutorial WELCOME already shown. Not showing."));
    EXPECT_FALSE(tc->CheckAndOpen(TUTORIAL::CHRN_TABLE, 0));

    log.Clear();
    tc->ResetAllTutorials();
    EXPECT_TRUE(log.Contains("All tutorials reset"));
    EXPECT_TRUE(gdc->tutorialsShownList.empty());
    EXPECT_TRUE(tc->CheckAndOpen(TUTORIAL::CHRN_TABLE, 0));
    h.Seconds(0.5);
    EXPECT_TRUE(Open(TUTORIAL::CHRN_TABLE));
}

TEST_F(TutorialsTest, AskingAgainBeforeTheFirstHintClosesOpensNoSecondOne) {
    // Main mode begins a second time while the welcome still waits, and once more while it is
    // on screen.
    msc->SwitchToMainMode();
    h.Seconds(2.0);
    msc->SwitchToMainMode();
    EXPECT_FALSE(tc->CheckAndOpen(TUTORIAL::WELCOME, 0));
    h.Seconds(2.0);
    EXPECT_EQ(tc->liveHints().size(), 1u);
    EXPECT_EQ(HeavenlyVoices(), 1);
    ASSERT_TRUE(CloseHint(TUTORIAL::WELCOME));
    h.Seconds(0.4);
    // Closed but not yet gone: still no second welcome, and one table hint.
    EXPECT_FALSE(tc->CheckAndOpen(TUTORIAL::WELCOME, 0));
    EXPECT_FALSE(tc->CheckAndOpen(TUTORIAL::CHRN_TABLE, 0));
    h.Seconds(1.0);
    ASSERT_EQ(tc->liveHints().size(), 1u);
    EXPECT_EQ(tc->liveHints()[0]->tutorialID, TUTORIAL::CHRN_TABLE);
}

TEST_F(TutorialsTest, TheEndOfADevelopmentAndOfAHeartIncreaseEachOfferTheirHint) {
    CloseOpeningHints();
    struct Case {
        const char* command;
        const char* box;
        const char* ok;
        TUTORIAL hint;
    };
    for (const Case& c :
         {Case{"cmdDevelop", "chooseBoxDevelop", "mbDevelopOK", TUTORIAL::DEVELOP_DONE},
          Case{"cmdHeart", "chooseBoxHeart", "mbHeartOK", TUTORIAL::HEART_ICR_DONE}}) {
        SCOPED_TRACE(c.command);
        p->gold = 5000;
        if (c.hint == TUTORIAL::HEART_ICR_DONE) p->heart = p->maxHeart / 2;
        ASSERT_TRUE(h.Press(c.command)) << h.lastError();
        Settle();
        ASSERT_TRUE(h.Press(std::string(c.box) + "S")) << h.lastError();
        Settle();
        ASSERT_TRUE(h.Press(std::string(c.box) + "OK")) << h.lastError();
        Settle();
        ASSERT_TRUE(h.Press(c.ok)) << h.lastError();
        // The command runs while no hint is up, and its end brings the hint at once.
        for (int i = 0; i < 6000 && p->commandInProgress != tg::COMMAND::NONE; ++i) h.Frames(1);
        ASSERT_EQ(p->commandInProgress, tg::COMMAND::NONE);
        h.Seconds(0.1);
        EXPECT_TRUE(Open(c.hint));
        ASSERT_TRUE(CloseHint(c.hint));
        Settle();
        EXPECT_TRUE(Shown(c.hint));
    }
}

TEST_F(TutorialsTest, ASearchThatFindsASwordOrAStoneOffersItsHintAfterTheResultCloses) {
    CloseOpeningHints();
    for (TUTORIAL t : {TUTORIAL::SWORD, TUTORIAL::ENH_STONE}) {
        SCOPED_TRACE(tg::ToName(t));
        if (t == TUTORIAL::SWORD)
            parts.searchResult->ShowSword();
        else
            parts.searchResult->ShowStone();
        msc->OnSearchResultClosed();
        h.Seconds(0.25);
        EXPECT_FALSE(Open(t));
        h.Seconds(0.2);
        EXPECT_TRUE(Open(t));
        ASSERT_TRUE(CloseHint(t));
        Settle();
    }
    EXPECT_TRUE(Shown(TUTORIAL::SWORD));
    EXPECT_TRUE(Shown(TUTORIAL::ENH_STONE));
}

// The assessment bands by rank: the weak band ends at 22 in Japanese and at 21 in English; a
// rank outside every band (0: the god is not ranked) reads the strongest band, its nearest.
TEST(WelcomeMessage, TheRankBandsDifferByLanguageAtTheWeakEnd) {
    struct Case {
        int32_t rank, ja, en;
    };
    for (const Case& c : {Case{0, 1, 1}, Case{1, 1, 1}, Case{2, 2, 2}, Case{3, 3, 3},
                          Case{11, 3, 3}, Case{12, 4, 4}, Case{17, 4, 4}, Case{18, 5, 5},
                          Case{21, 5, 5}, Case{22, 5, 6}, Case{23, 6, 6}, Case{30, 6, 6}}) {
        EXPECT_EQ(tg::WelcomeAssessmentBand(c.rank, true), c.ja) << c.rank;
        EXPECT_EQ(tg::WelcomeAssessmentBand(c.rank, false), c.en) << c.rank;
    }
    const std::string ja = tg::WelcomeMessage("ローマ", 24, 22, true);
    const std::string en = tg::WelcomeMessage("Rome", 24, 22, false);
    EXPECT_EQ(ja,
              "ローマさん、こんにちは！\n今、世界史は24人の国神が分割支配してます。世は正に乱史、"
              "ですね。\nその中で、ローマさんの歴史的支配領域の広さは22番目です！\n正直、弱い方で"
              "す。強大な敵も多く、油断していると歴史から消されてしまいます！無駄な戦いは避けて、"
              "まずは国力を蓄え、世界史統一を目指しましょう！\n\n世界史を統一すれば歴史論争もなくな"
              "り、必ず平和が訪れます！\nそれでは頑張って下さい！");
    EXPECT_EQ(en,
              "Hi there, Rome!\nWorld History is now occupied by 24 guardian gods. \nRome's "
              "occupied historical region amount is ranked #22!\nYou’re weak! You’re in the "
              "position to be quickly purged from the world history. Avoid a battle in the "
              "beginning and wait for a chance to conquer the world history.\n\nWhen the world "
              "history is united, there will be no more historical controversies and the peace "
              "shall come.\nGood luck on your history conquest!");
    EXPECT_NE(tg::WelcomeMessage("Rome", 24, 0, false).find("You’re the strongest"),
              std::string::npos);
}

// The welcome on screen in each language, for a god ranked 22nd among the live gods.
class WelcomeInLanguage : public TutorialsTest, public ::testing::WithParamInterface<bool> {
  protected:
    WelcomeInLanguage() { japanese = GetParam(); }
};

TEST_P(WelcomeInLanguage, TheWelcomeNamesTheGodTheCountAndTheRankOfItsLanguage) {
    const bool ja = GetParam();
    tc->playerRegionRank = [] { return 22; };
    h.Seconds(2.0);
    tg::TutorialMsgBoxController* welcome = Hint(TUTORIAL::WELCOME);
    ASSERT_NE(welcome, nullptr);
    const int32_t live = static_cast<int32_t>(gdc->GetLiveGodDataList().size());
    EXPECT_EQ(welcome->mbc->MessageString(),
              tg::WelcomeMessage(ja ? p->nameJapanese : p->nameEnglish, live, 22, ja));
    EXPECT_NE(welcome->mbc->MessageString().find(ja ? "正直、弱い方です" : "You’re weak!"),
              std::string::npos);
    EXPECT_EQ(welcome->mbc->TitleString(), ja ? "ようこそ！" : "WELCOME!");
}

INSTANTIATE_TEST_SUITE_P(Languages, WelcomeInLanguage, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Japanese" : "English"; });

}  // namespace

namespace {

// The rules pages from the others menu: they open on the first topic, each topic button shows
// its own page and only it, and its close button closes them.
class HowToPlayTest : public MainSceneFixture {};

TEST_F(HowToPlayTest, TheOthersMenuOpensThePagesAndEachTopicShowsItsOwnPage) {
    tg::HowToPlayController* how = parts.howToPlay;
    ASSERT_NE(how, nullptr);
    ASSERT_TRUE(h.Press("cmdArrowRight")) << h.lastError();
    Settle();
    ASSERT_TRUE(h.Press("cmdOthers")) << h.lastError();
    Settle();
    ASSERT_TRUE(h.Press("othersHowToPlay")) << h.lastError();
    Settle();
    EXPECT_TRUE(how->mbc->isOpen);
    EXPECT_EQ(how->shown, tg::HowToPlayController::Topic::GOD_PARAMETERS);
    EXPECT_EQ(how->PageTitle(), "GOD PARAMETERS");
    const struct {
        const char* button;
        tg::HowToPlayController::Topic topic;
        const char* word;
    } topics[] = {
        {"howToPlaySwords", tg::HowToPlayController::Topic::SWORDS, "Durability"},
        {"howToPlayCommands", tg::HowToPlayController::Topic::ADMIN_COMMANDS, "Colonize"},
        {"howToPlayBattle", tg::HowToPlayController::Topic::BATTLE_COMMANDS, "Retreat"},
        {"howToPlayOthers", tg::HowToPlayController::Topic::OTHERS, "cleared"},
        {"howToPlayGodParameters", tg::HowToPlayController::Topic::GOD_PARAMETERS, "Economy"},
    };
    for (const auto& t : topics) {
        SCOPED_TRACE(t.button);
        ASSERT_TRUE(h.Press(t.button)) << h.lastError();
        h.Frames(2);
        EXPECT_EQ(how->shown, t.topic);
        EXPECT_NE(how->PageText().find(t.word), std::string::npos);
        int shown = 0;
        for (talvenor::engine::Node* page : how->pages) shown += page->ActiveInHierarchy();
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(how->mbc->isOpen) << "a topic only turns the page";
    }
    ASSERT_TRUE(h.Press("howToPlayOK")) << h.lastError();
    Settle();
    EXPECT_FALSE(how->mbc->isOpen);
}

}  // namespace
