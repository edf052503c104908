// A first game through the screens with the hints on, as a new player meets them: the welcome,
// the table, the first commands' hints in that order, then a battle with its own hints.
#include <algorithm>
#include <string>
#include <vector>

#include "game/battle/BattleController.h"
#include "game/ui/MessageBoxController.h"
#include "game/ui/TutorialsController.h"
#include "tests/flow/FrontDoorFixture.h"

namespace flow {
namespace {

using tg::TUTORIAL;

class FirstGame : public FrontDoor {
  protected:
    std::vector<TUTORIAL> seen;  // every hint that came on screen, in order

    tg::TutorialsController* Tutorials() const {
        tg::GameDataController* g = gdc();
        return g ? g->tutorialsCtr : nullptr;
    }
    bool HintUp() const {
        tg::TutorialsController* tc = Tutorials();
        return tc && tc->tutorialShowing;
    }
    // One frame; a hint on screen is noted and, once its button shows, read and closed.
    void Step() {
        if (tg::TutorialsController* tc = Tutorials())
            for (tg::TutorialMsgBoxController* hint :
                 std::vector<tg::TutorialMsgBoxController*>(tc->liveHints())) {
                if (!hint->mbc->isOpen || hint->closed) continue;
                if (std::find(seen.begin(), seen.end(), hint->tutorialID) == seen.end())
                    seen.push_back(hint->tutorialID);
                if (Tappable("hint" + tg::ToName(hint->tutorialID) + "OK")) {
                    h.Press("hint" + tg::ToName(hint->tutorialID) + "OK");
                    return;
                }
            }
        h.Frames(1);
    }
    template <typename Pred>
    bool PlayUntil(Pred pred, double seconds) {
        for (double t = 0; t < seconds; t += h.frameSeconds()) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }
    bool Seen(TUTORIAL t) const { return std::find(seen.begin(), seen.end(), t) != seen.end(); }
    // Taps the named element once it can be tapped, reading any hint in the way.
    ::testing::AssertionResult Tap(const std::string& name, double seconds = 10) {
        if (!PlayUntil([&] { return Tappable(name) && !HintUp(); }, seconds))
            return ::testing::AssertionFailure() << name << " never became tappable";
        if (!h.Press(name)) return ::testing::AssertionFailure() << name << ": " << h.lastError();
        return ::testing::AssertionSuccess();
    }
};

// The whole path, with a cap on game time at every wait.
TEST_F(FirstGame, TheOpeningHintsComeInOrderThenTheFirstCommandsAndABattlesHints) {
    withTutorials = true;
    Launch();
    ASSERT_TRUE(Tap("titleSkip"));
    ASSERT_TRUE(Tap("titleStart"));
    ASSERT_TRUE(Tap("startNewGame"));
    ASSERT_TRUE(Tap("Choose Box: HAN"));
    ASSERT_TRUE(Tap("chooserChoose"));
    h.Seconds(0.5);
    for (int i = 0; i < 4; ++i) {
        te::Node* frame = h.Find("paramFrame");
        ASSERT_NE(frame, nullptr);
        h.TapScreen(h.ScreenPointOf(*frame));
        h.Frames(3);
    }
    ASSERT_TRUE(Tap("paramFix"));
    ASSERT_TRUE(Tap("levelNormal"));
    ASSERT_TRUE(Tap("levelStart"));

    // The welcome, saved with the new game from its first seconds, then the table hint.
    ASSERT_TRUE(PlayUntil([&] { return Seen(TUTORIAL::WELCOME); }, 10));
    h.Seconds(0.6);
    EXPECT_TRUE(store->FileExists("TQ_Data_HAN")) << "the new game is on disk";
    ASSERT_TRUE(PlayUntil([&] { return Seen(TUTORIAL::CHRN_TABLE); }, 5));

    // The first development and the first heart increase, each with its hint when it ends.
    tg::GodData* p = gdc()->playerGodData;
    ASSERT_NE(p, nullptr);
    for (const char* box : {"chooseBoxDevelop", "chooseBoxHeart"}) {
        SCOPED_TRACE(box);
        p->gold = std::max(p->gold, 2000);
        if (std::string(box) == "chooseBoxHeart") p->heart = std::min(p->heart, p->maxHeart / 2);
        ASSERT_TRUE(Tap(std::string(box) == "chooseBoxDevelop" ? "cmdDevelop" : "cmdHeart"));
        ASSERT_TRUE(Tap(std::string(box) + "S"));
        ASSERT_TRUE(Tap(std::string(box) + "OK"));
        ASSERT_TRUE(Tap(std::string(box) == "chooseBoxDevelop" ? "mbDevelopOK" : "mbHeartOK"));
        const TUTORIAL t = std::string(box) == "chooseBoxDevelop" ? TUTORIAL::DEVELOP_DONE
                                                                  : TUTORIAL::HEART_ICR_DONE;
        ASSERT_TRUE(PlayUntil([&] { return Seen(t); }, 120));
        ASSERT_TRUE(PlayUntil([&] { return !HintUp(); }, 5));
    }

    // A battle against the first god the table offers, chosen on the table.
    p->gold = p->heart + 500;
    ASSERT_TRUE(Tap("cmdBattle"));
    h.Seconds(1.0);
    tg::GodData* enemy = nullptr;
    for (tg::GodData* gd : gdc()->GetGodDataList())
        if (gd->battleBlinking) {
            enemy = gd;
            break;
        }
    ASSERT_NE(enemy, nullptr);
    parts.msc->openGodDataBox(enemy);
    h.Seconds(1.0);
    ASSERT_TRUE(Tap("godBoxBattle"));
    h.Seconds(1.0);
    ASSERT_TRUE(PlayUntil(
        [&] { return Tappable("battleTypeTerritorial") || Tappable("battleTypeChronical"); }, 5))
        << [&] {
               std::string o;
               for (auto* m : h.runtime.activeScene()->FindBehaviours<tg::MessageBoxController>())
                   if (m->isOpen) o += m->node()->name() + " " + m->MessageString() + "; ";
               return o;
           }();
    ASSERT_TRUE(
        Tap(Tappable("battleTypeTerritorial") ? "battleTypeTerritorial" : "battleTypeChronical"));
    ASSERT_TRUE(Tap("initiateBattleButton"));
    ASSERT_TRUE(PlayUntil([&] { return gdc()->currentGameMode == tg::GAME_MODE::BATTLE; }, 10));
    auto* bc = parts.battle.playerBC;
    // Fights until the first blow the player deals, closing the sword list if it opens.
    ASSERT_TRUE(PlayUntil(
        [&] {
            if (Tappable("swordListClose") && !HintUp()) h.Press("swordListClose");
            if (Tappable("battleAttack") && !bc->MsgOutputInProgress() && !HintUp())
                h.Press("battleAttack");
            return Seen(TUTORIAL::BATTLE_ATTACK) || !bc->battling;
        },
        180));

    // In the order a new player meets them.
    std::vector<TUTORIAL> expected = {TUTORIAL::WELCOME, TUTORIAL::CHRN_TABLE,
                                      TUTORIAL::DEVELOP_DONE, TUTORIAL::HEART_ICR_DONE};
    if (Seen(TUTORIAL::BATTLE_EQUIP)) expected.push_back(TUTORIAL::BATTLE_EQUIP);
    expected.push_back(TUTORIAL::BATTLE_INVADING);
    expected.push_back(TUTORIAL::BATTLE_ATTACK);
    EXPECT_EQ(seen, expected);
    ASSERT_TRUE(PlayUntil([&] { return !HintUp(); }, 5));
    // And remembered with the settings.
    for (TUTORIAL t : expected) {
        const auto& l = gdc()->tutorialsShownList;
        EXPECT_NE(std::find(l.begin(), l.end(), t), l.end()) << tg::ToName(t);
    }
}

}  // namespace
}  // namespace flow
