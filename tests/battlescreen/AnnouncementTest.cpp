// The announcement of an automatic god's battle in the playable scene, and what follows its OK:
// a battle between two automatic gods ends in a result the player confirms, an invaded player
// gets the battle screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/services/ITextLayout.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleEndMsgBox.h"
#include "game/battle/BattleStartedMsgBoxController.h"
#include "game/battle/SavedGameRestorer.h"
#include "game/ui/Blinkers.h"
#include "game/ui/CharacterImagesController.h"
#include "game/ui/HowToPlayController.h"
#include "tests/mainscene/MainSceneFixture.h"

using namespace mainscene;
using talvenor::engine::Node;

namespace {

// The playable scene of MainSceneFixture, in either language.
class AnnouncementTest : public ::testing::Test {
  protected:
    talvenor::testing::Harness h;
    tg::PlayableSceneParts parts;
    tg::MainSceneController* msc = nullptr;
    tg::GameDataController* gdc = nullptr;
    tg::GodData* p = nullptr;
    tg::BattleStartedMsgBoxController* announce = nullptr;

    // SetUp asks this once. gtest calls SetUp after the object is fully constructed, so the
    // override of a parameterised subclass already answers here; asked from the constructor, it
    // would not.
    virtual bool Japanese() const { return false; }

    // One flag sets both the device's language and the language the scene is built in, so the two
    // cannot disagree. The device is set first, before the scene is registered and loaded.
    void SetUp() override {
        const bool ja = Japanese();
        h.device.language = ja ? "ja" : "en";
        // The builder keeps this and fills parts while the scene is being built. The pointers
        // below are therefore taken from parts after LoadScene and one frame; read earlier they
        // would still be null.
        h.runtime.RegisterScene("Main", [this, ja](talvenor::engine::Scene& s) {
            parts = tg::BuildPlayableMainScene(s, Content(), ja);
        });
        h.runtime.LoadScene("Main");
        h.Frames(1);
        msc = parts.msc;
        gdc = parts.world.gdc;
        announce = parts.battle.announcement;
        tg::NewGameSetup setup(*gdc, h.random);
        // The player's god is read from gdc after the new game has started, since starting it is
        // what chooses that god. A failure here makes gtest skip the test body, so no test runs
        // with a null p.
        ASSERT_TRUE(setup.StartQuickNewGame(tg::GOD::ROMAN_REP, tg::GAME_LEVEL::NORMAL));
        p = gdc->playerGodData;
        msc->SwitchToMainMode();
        h.Frames(3);
    }

    // Two gods that can fight, neither of them the player's unless `withPlayer`, in which case
    // the second is the player's god.
    std::pair<tg::GodData*, tg::GodData*> Pair(bool withPlayer) const {
        // Returns the first match in list order, invader first. The comparison (b == p) !=
        // withPlayer rejects the player's god when withPlayer is false and rejects everyone else
        // when it is true. Gods without regions are passed over on both sides, and two nulls mean
        // that no pair was found.
        for (tg::GodData* a : gdc->GetGodDataList()) {
            if (a == p || a->GetRegionAmount() == 0) continue;
            // The gold is raised before CanBattleWith is asked: with heart 200 and gold 50 the god
            // goes on with 300, while one that already has 500 keeps it. The raise also stays on
            // gods that end up not being chosen.
            a->gold = std::max(a->gold, a->heart + 100);
            for (tg::GodData* b : gdc->GetGodDataList()) {
                if (b == a || (b == p) != withPlayer || b->GetRegionAmount() == 0) continue;
                if (a->CanBattleWith(b->god)) return {a, b};
            }
        }
        return {nullptr, nullptr};
    }
    // What an automatic god does once it has chosen: builds the field and announces it.
    bool Announce(tg::GodData* invader, tg::GodData* invaded) {
        // The null pair that Pair gives when it finds nobody ends here as false, so a test may
        // pass its result straight on and assert on this call alone.
        if (!invader || !invaded) return false;
        // The territorial battle is preferred whenever it is possible. The same flag picks the
        // field that is built and is handed to Open, so the announcement names the kind of battle
        // that was really prepared.
        const bool terr = invader->CanTerritorialBattleWith(invaded->god);
        if (terr)
            invader->CreateTerritorialBattleFieldORCs(invaded->god);
        else
            invader->CreateChronicalBattleFieldORCs(invaded->god);
        announce->Open(*invader, *invaded, terr);
        return true;
    }
    // The player's god rests, so main time would flow unless something holds it.
    void Rest() {
        msc->OnButtonRest();
        h.Seconds(0.5);
        // A failed ASSERT leaves just this helper, not the test that called it; the test is marked
        // as failed but runs on.
        ASSERT_FALSE(gdc->TimeFlowHalted());
    }
    // Measures the game's own main clock around a stretch of simulated time. A result of 0 means
    // that something held the clock for the whole stretch.
    float MainSecsOver(double seconds) {
        const float before = gdc->passedMainSceneSecs;
        h.Seconds(seconds);
        return gdc->passedMainSceneSecs - before;
    }
    // A missing node, a node without a Button and a hidden or blocked button all give false. That
    // lets tests ask about boxes that may or may not come up.
    bool Pressable(const std::string& name) const {
        Node* n = h.Find(name);
        auto* b = n ? n->GetBehaviour<talvenor::engine::Button>() : nullptr;
        return b && n->ActiveInHierarchy() && b->CanBePressed();
    }
    // The placeholder text makes a missing controller, picture or shape show up as a readable
    // mismatch in the comparison instead of a crash.
    std::string ImageOf(const tg::CharacterImageController* c) const {
        auto* img = c && c->picture ? c->picture->ShapeAs<talvenor::engine::ImageShape>() : nullptr;
        return img ? img->image : std::string("<no image>");
    }
    // Counts over the whole recorded log, including what played during SetUp. Tests that care
    // about one event take the count beforehand and compare the difference.
    int Played(const std::string& sound) const {
        int n = 0;
        for (const auto& e : h.audio.events)
            if (e.kind == talvenor::testing::FakeAudio::Event::Kind::Sound && e.name == sound) ++n;
        return n;
    }
};

// WithParamInterface is used instead of TestWithParam because AnnouncementTest already derives
// from testing::Test, and TestWithParam would bring in a second copy of that base.
class AnnouncementLanguageTest : public AnnouncementTest,
                                 public ::testing::WithParamInterface<bool> {
  protected:
    bool Japanese() const override { return GetParam(); }
};

TEST_P(AnnouncementLanguageTest, TwoAutomaticGodsAreAnnouncedFoughtAndConfirmed) {
    // The player's god is put to rest first. Without a command in progress time could stand still
    // for that reason, and the halted checks below would say nothing about the announcement.
    Rest();
    auto [inv, invd] = Pair(false);
    ASSERT_TRUE(inv && invd) << "no two automatic gods can fight";
    const int invading = Played("sfx/INVADING");
    ASSERT_TRUE(Announce(inv, invd));
    // Either kind of battle may come out of Announce, so the expected text is chosen by the kind
    // the dialog itself holds.
    const bool terr = announce->terrBattle;
    // A battle without the player belongs to the second controller, which counts as battling from
    // the announcement on, before OK is pressed.
    EXPECT_TRUE(parts.battle.nonPlayerBC->battling);
    EXPECT_FALSE(parts.battle.playerBC->battling);

    // The dialog, with the text of the language.
    h.Seconds(1.0);
    EXPECT_EQ(Played("sfx/INVADING"), invading + 1);
    ASSERT_NE(announce->mBoxCtr, nullptr);
    EXPECT_TRUE(announce->mBoxCtr->isOpen);
    // The two languages need separate strings: Japanese puts both names before the verb, while
    // English puts the verb between them.
    const std::string text = Japanese()
                                 ? inv->nameJapanese + "が" + invd->nameJapanese +
                                       (terr ? "に領土戦を挑みました!" : "に年代戦を挑みました!")
                                 : inv->nameEnglish +
                                       (terr ? " challenged a territorial battle to "
                                             : " challenged a chronological battle to ") +
                                       invd->nameEnglish + "!";
    EXPECT_EQ(announce->mBoxCtr->MessageString(), text);
    EXPECT_TRUE(Pressable("battleStartedOK"));
    Node* backdrop = h.Find("BattleAnnouncementBackdrop");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_GT(backdrop->color.a, 0.3f) << "the table is dimmed under the announcement";

    // The god further left stands on the left; the arrow runs from the invader.
    const bool invaderLeft = inv->GetCenterPos().x < invd->GetCenterPos().x;
    // Sides follow the map, not the roles. With the invader at x 100 and the invaded at 300 the
    // invader is on the left; with equal x the strict comparison above expects it on the right.
    EXPECT_EQ(announce->leftGD, invaderLeft ? inv : invd);
    EXPECT_EQ(announce->rightGD, invaderLeft ? invd : inv);
    ASSERT_TRUE(announce->god1FullImageCtr && announce->god2FullImageCtr);
    EXPECT_EQ(ImageOf(announce->god1FullImageCtr),
              tg::CharacterImagesController::FullImageName(announce->leftGD->imageGod));
    EXPECT_EQ(ImageOf(announce->god2FullImageCtr),
              tg::CharacterImagesController::FullImageName(announce->rightGD->imageGod));
    // The left god looks right, the right one left: the art looks right.
    EXPECT_EQ(announce->god1FullImageCtr->node()->localScale.x, 1.0f);
    EXPECT_EQ(announce->god2FullImageCtr->node()->localScale.x, -1.0f);
    // The arrow art points left; it is mirrored to point right.
    EXPECT_EQ(announce->arrowBlinker->node()->localScale.x, invaderLeft ? -1.0f : 1.0f);
    EXPECT_TRUE(announce->arrowBlinker->running());
    // A second after opening the slide is over. Exact equality is fair here because the last step
    // lands on the show position itself instead of somewhere near it.
    EXPECT_EQ(announce->god1ImageParentObj->localPosition.x,
              announce->god1ShowPosObj->localPosition.x);
    EXPECT_EQ(announce->god2ImageParentObj->localPosition.x,
              announce->god2ShowPosObj->localPosition.x);

    // Nothing moves on until OK.
    EXPECT_TRUE(gdc->TimeFlowHalted());
    // Three further seconds with the dialog open must add nothing to the main clock, although the
    // player's god is resting.
    EXPECT_EQ(MainSecsOver(3.0), 0.0f);
    EXPECT_TRUE(announce->isOpen);

    ASSERT_TRUE(h.Press("battleStartedOK")) << h.lastError();
    EXPECT_FALSE(announce->isOpen);
    EXPECT_FALSE(announce->arrowBlinker->running());
    EXPECT_EQ(parts.battle.nonPlayerBC->invadingGD, inv);
    // The battle is already in its ending when the press returns, before the test runs any more
    // time. The pictures, in contrast, must still be there, because they go when their slide out
    // is over.
    EXPECT_TRUE(parts.battle.nonPlayerBC->endingBattle) << "fought to the end at once";
    EXPECT_NE(announce->god1FullImageCtr, nullptr) << "the gods leave sliding";
    // Three seconds cover the slide out, the closing of the box and the fading of the backdrop, so
    // everything below is checked at rest.
    h.Seconds(3.0);
    EXPECT_EQ(announce->god1FullImageCtr, nullptr);
    EXPECT_EQ(announce->god2FullImageCtr, nullptr);
    // Null pointers in the controller would not show that the pictures left the scene; looking for
    // the node by name does.
    EXPECT_EQ(h.Find("FullImage"), nullptr);
    EXPECT_FALSE(announce->mBoxCtr->isOpen);
    EXPECT_EQ(backdrop->color.a, 0.0f);
    // Two automatic gods fight without the battle screen, so the game mode stays as it was.
    EXPECT_EQ(gdc->currentGameMode, tg::GAME_MODE::MAIN);

    // The result, confirmed by the player; only then does time flow.
    ASSERT_TRUE(parts.battle.battleEndMsgBox->isOpen);
    // The result box now holds the time in place of the announcement, so there is no gap in which
    // the clock could run between the two.
    EXPECT_TRUE(gdc->TimeFlowHalted());
    EXPECT_EQ(MainSecsOver(1.0), 0.0f);
    ASSERT_TRUE(Pressable("battleResultOK")) << "the result shows in main mode";
    ASSERT_TRUE(h.Press("battleResultOK")) << h.lastError();
    EXPECT_FALSE(parts.battle.nonPlayerBC->battling);
    h.Seconds(1.0);
    // Which of these boxes follows depends on how the battle ended, so a button is pressed just
    // when it can be. The second after a press lets that box close and a following one open before
    // the next name is looked at.
    for (const char* ok : {"mbGodDeadOK", "battleSeizureOK"})
        if (Pressable(ok)) {
            ASSERT_TRUE(h.Press(ok));
            h.Seconds(1.0);
        }
    EXPECT_FALSE(gdc->TimeFlowHalted());
    // One simulated second must bring more than half a second of main time. The slack keeps the
    // check from depending on the exact frame in which the clock starts again.
    EXPECT_GT(MainSecsOver(1.0), 0.5f);
}

// False runs the English scene and true the Japanese one, and the lambda puts the language into
// the test name instead of an index. gtest applies this to every TEST_P of the suite, including
// one defined further down.
INSTANTIATE_TEST_SUITE_P(Languages, AnnouncementLanguageTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Japanese" : "English"; });

TEST_F(AnnouncementTest, TheGodsSlideInFromTheirHidePositionsAndOutAgain) {
    auto [inv, invd] = Pair(false);
    // No frame is run between opening and the readings below, so the first step of the slide can
    // be told apart from the later ones. The holders read here are the pictures' parents and stay
    // after the pictures are gone.
    ASSERT_TRUE(Announce(inv, invd));
    Node* left = announce->god1ImageParentObj;
    Node* right = announce->god2ImageParentObj;
    const float leftHide = announce->god1HidePosObj->localPosition.x;
    const float rightHide = announce->god2HidePosObj->localPosition.x;
    const float leftShow = announce->god1ShowPosObj->localPosition.x;
    const float rightShow = announce->god2ShowPosObj->localPosition.x;
    ASSERT_LT(leftHide, leftShow);
    ASSERT_GT(rightHide, rightShow);
    // Off the screen while hidden.
    const float halfW = h.runtime.canvasSpace().Size().x / 2;
    // The hide position is the picture's centre, so half its width is added to get the inner edge.
    // With a canvas 800 wide and a picture 300 wide, the centre has to be left of -550 for that
    // edge to pass -400.
    EXPECT_LT(leftHide + announce->imagesCtr->fullImageSize.x / 2, -halfW);
    EXPECT_GT(rightHide - announce->imagesCtr->fullImageSize.x / 2, halfW);

    // One step at open, then further every twentieth of a second, never past the show position.
    EXPECT_GT(left->localPosition.x, leftHide);
    float lastLeft = left->localPosition.x, lastRight = right->localPosition.x;
    bool moved = false;
    // At 60 frames a second this is two seconds. Positions may repeat from frame to frame, since a
    // step comes about every third frame; hence the comparisons that allow equality.
    for (int i = 0; i < 120; ++i) {
        h.Frames(1);
        EXPECT_GE(left->localPosition.x, lastLeft);
        EXPECT_LE(left->localPosition.x, leftShow);
        EXPECT_LE(right->localPosition.x, lastRight);
        EXPECT_GE(right->localPosition.x, rightShow);
        // A picture that stood still would satisfy the monotonic checks above, so real movement is
        // recorded separately.
        moved = moved || left->localPosition.x > lastLeft;
        lastLeft = left->localPosition.x;
        lastRight = right->localPosition.x;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(left->localPosition.x, leftShow);
    EXPECT_EQ(right->localPosition.x, rightShow);
    EXPECT_TRUE(announce->god1FullImageCtr && announce->god2FullImageCtr);

    ASSERT_TRUE(h.Press("battleStartedOK")) << h.lastError();
    h.Seconds(0.5);
    // Half a second after OK the gods are on their way but not yet out, and the pictures must
    // still exist or they would vanish in plain sight.
    EXPECT_LT(left->localPosition.x, leftShow);
    EXPECT_GT(right->localPosition.x, rightShow);
    EXPECT_NE(announce->god1FullImageCtr, nullptr);
    h.Seconds(2.5);
    // The holder is back exactly where it began, ready for the next announcement, and the pictures
    // have been released.
    EXPECT_EQ(left->localPosition.x, leftHide);
    EXPECT_EQ(announce->god1FullImageCtr, nullptr);
    EXPECT_EQ(announce->god2FullImageCtr, nullptr);
}

TEST_F(AnnouncementTest, AnInvadedPlayerGetsTheBattleScreenAfterOK) {
    auto [inv, invd] = Pair(true);
    ASSERT_TRUE(inv && invd == p) << "nobody can invade the player";
    ASSERT_TRUE(Announce(inv, p));
    // The player's side of the field makes this the other controller's battle, and the automatic
    // one must stay out of it.
    EXPECT_TRUE(parts.battle.playerBC->battling);
    EXPECT_FALSE(parts.battle.nonPlayerBC->battling);
    h.Seconds(1.0);
    // Announcing does not change the game mode. The battle screen comes after OK, once the gods
    // have had time to leave.
    EXPECT_EQ(gdc->currentGameMode, tg::GAME_MODE::MAIN);
    ASSERT_TRUE(h.Press("battleStartedOK")) << h.lastError();
    h.Seconds(3.0);
    EXPECT_EQ(gdc->currentGameMode, tg::GAME_MODE::BATTLE);
    tg::BattleController* bc = parts.battle.playerBC;
    // Pair puts the player second, so the player defends and the automatic god is the invader.
    EXPECT_FALSE(bc->playerInvading);
    EXPECT_EQ(bc->invadingGD, inv);
    EXPECT_EQ(h.Find("BattleScreen")->localPosition.y, 0.0f);
    EXPECT_FALSE(announce->mBoxCtr->isOpen);
    EXPECT_EQ(announce->god1FullImageCtr, nullptr);
}

TEST_F(AnnouncementTest, AutomaticBattlesNoLongerStopThePlayableGame) {
    // The player's god rests while the world plays on; every announcement and result is
    // confirmed through its button, and the world keeps flowing after each.
    parts.battle.playerBC->autoplayPlayer = true;
    Rest();
    int announced = 0, results = 0;
    float secsAtFirstResult = -1;
    // The cap is 9000 steps of a tenth of a second, 900 simulated seconds, so a game that gets
    // stuck ends in a failed count instead of an endless loop. Three results end it early, while
    // the checks below are content with two.
    for (int step = 0; step < 9000 && results < 3; ++step) {
        if (announce->isOpen && Pressable("battleStartedOK")) {
            ASSERT_TRUE(h.Press("battleStartedOK"));
            ++announced;
        }
        if (parts.battle.battleEndMsgBox->isOpen && Pressable("battleResultOK")) {
            ASSERT_TRUE(h.Press("battleResultOK"));
            // The main clock is noted at the first result alone. The last check compares against
            // it, so the clock must have gained more than a second over everything that followed.
            if (++results == 1) secsAtFirstResult = gdc->passedMainSceneSecs;
        }
        for (const char* ok : {"battleSeizureOK", "mbGodDeadOK", "mbNewGodOK", "mbNormalOK"}) {
            if (Pressable(ok)) {
                ASSERT_TRUE(h.Press(ok));
            }
        }
        if (p->commandInProgress == tg::COMMAND::NONE &&
            gdc->currentGameMode == tg::GAME_MODE::MAIN && !gdc->TimeFlowHalted())
            msc->OnButtonRest();
        h.Seconds(0.1);
    }
    EXPECT_GE(announced, 2);
    EXPECT_GE(results, 2);
    EXPECT_GT(gdc->passedMainSceneSecs, secsAtFirstResult + 1) << "time flowed on after a result";
}

TEST_F(AnnouncementTest, AFoundedGodWithoutPicturesOfItsOwnBorrowsMacedonias) {
    struct Case {
        tg::GOD image;
        const char* full;
        const char* face;
    };
    // The first three rows borrow the pictures and the last three have their own. NEWGOD_1 belongs
    // to the second group although the other founded gods listed here do not.
    const Case cases[] = {
        {tg::GOD::NEWGOD_2, "full/MACEDONIA", "face/MACEDONIA"},
        {tg::GOD::NEWGOD_5, "full/MACEDONIA", "face/MACEDONIA"},
        {tg::GOD::NONE, "full/MACEDONIA", "face/MACEDONIA"},
        {tg::GOD::NEWGOD_1, "full/NEWGOD_1", "face/NEWGOD_1"},
        {tg::GOD::NORTHER_WEI, "full/NORTHER_WEI", "face/NORTHER_WEI"},
        {tg::GOD::HAN, "full/HAN", "face/HAN"},
    };
    auto* images = announce->imagesCtr;
    ASSERT_NE(images, nullptr);
    Node* holder = h.runtime.activeScene()->CreateNode("holder");
    for (const Case& c : cases) {
        SCOPED_TRACE(tg::ToName(c.image));
        // A fresh capture for each row means that the message has to come from this row's call and
        // cannot be left over from the previous one.
        talvenor::engine::LogCapture log;
        tg::CharacterImageController* full = images->InstantiateFullImageObj(c.image, holder, 30);
        EXPECT_EQ(ImageOf(full), c.full);
        EXPECT_TRUE(log.Contains("Instantiating God Full Image of " + tg::ToName(c.image)));
        // The offset of 30 moves the picture inside its controller's node and leaves the node at
        // 0, so whoever slides the node need not know about the offset.
        EXPECT_EQ(full->node()->localPosition.x, 0.0f);
        EXPECT_EQ(full->picture->localPosition.x, 30.0f);
        EXPECT_EQ(ImageOf(images->InstantiateFaceImageObj(c.image, holder)), c.face);
    }
    // -999 leaves the picture centred.
    EXPECT_EQ(images->InstantiateFullImageObj(tg::GOD::HAN, holder, -999)->picture->localPosition.x,
              0.0f);

    // A founded god in the second slot is announced with Macedonia's picture.
    auto [inv, invd] = Pair(false);
    ASSERT_TRUE(inv && invd);
    // Just the picture is changed, after the pair has been chosen and before the announcement
    // opens and creates the images.
    inv->imageGod = tg::GOD::NEWGOD_2;
    ASSERT_TRUE(Announce(inv, invd));
    // The invader can stand on either side of the map, so the slot that holds its picture has to
    // be looked up.
    tg::CharacterImageController* shown =
        announce->leftGD == inv ? announce->god1FullImageCtr : announce->god2FullImageCtr;
    EXPECT_EQ(ImageOf(shown), "full/MACEDONIA");
}

TEST_F(AnnouncementTest, ImagesKeepTheirShapeOrTakeTheSizeAskedFor) {
    auto* images = announce->imagesCtr;
    Node* holder = h.runtime.activeScene()->CreateNode("holder");
    tg::CharacterImageController* c = images->InstantiateFullImageObj(tg::GOD::HAN, holder, -999);
    // Half the width gives 0.5 on both axes: one factor is applied to the height too, which keeps
    // the proportions.
    c->ScaleToWidth(images->fullImageSize.x / 2);
    EXPECT_FLOAT_EQ(c->picture->localScale.x, 0.5f);
    EXPECT_FLOAT_EQ(c->picture->localScale.y, 0.5f);
    // Each axis now gets its own factor, counted from the full size and not from the current
    // scale: after the 0.5 above, twice the full width gives 2.0, not 1.0.
    c->SetSize(images->fullImageSize.x * 2, images->fullImageSize.y / 4);
    EXPECT_FLOAT_EQ(c->picture->localScale.x, 2.0f);
    EXPECT_FLOAT_EQ(c->picture->localScale.y, 0.25f);
    // Facing mirrors the controller's node while size scales the picture below it, so turning a
    // god does not undo its size.
    c->FaceLeft();
    EXPECT_EQ(c->node()->localScale.x, -1.0f);
    c->FaceRight();
    EXPECT_EQ(c->node()->localScale.x, 1.0f);
    // Art that looks left turns the other way.
    c->facingRight = false;
    c->FaceRight();
    EXPECT_EQ(c->node()->localScale.x, -1.0f);
}

}  // namespace

namespace {

// Stands in for the saved-game flow: counts the restores it is asked for.
struct RecordingRestorer : tg::SavedGameRestorer {
    bool hasSave = true;
    int restores = 0;
    // Restoring does nothing but count, so the state after the forced end is what the battle
    // controller itself left behind.
    bool HasAutoSave() const override { return hasSave; }
    void OnButtonRecoverGame() override { ++restores; }
};

class BattleOthersTest : public AnnouncementTest {
  protected:
    // Both pointers are null until InvadePlayer has run. Every test of this class calls it first
    // and asserts its result before touching them.
    tg::BattleController* bc = nullptr;
    tg::GodData* invader = nullptr;

    // An automatic god invades the player; returns once the battle screen is up and nothing
    // covers it.
    bool InvadePlayer() {
        bc = parts.battle.playerBC;
        auto [inv, invd] = Pair(true);
        // Checks the pair and announces in one condition, relying on short-circuit: Announce is
        // not reached unless the invaded god is the player's.
        if (!inv || invd != p || !Announce(inv, p)) return false;
        invader = inv;
        h.Seconds(1.0);
        if (!h.Press("battleStartedOK")) return false;
        h.Seconds(3.0);
        // Sword boxes may lie over the battle screen. Those that are up are confirmed, as the menu
        // button could not be pressed beneath them.
        for (const char* ok : {"swordListOK", "noSwordOK", "swordListClose"})
            if (Pressable(ok)) {
                h.Press(ok);
                h.Seconds(1.0);
            }
        // Battle mode alone is not enough: the menu button must also be pressable, which shows
        // that no box is still in the way.
        return gdc->currentGameMode == tg::GAME_MODE::BATTLE && Pressable("battleOthers");
    }
    // Presses and then waits a second for boxes to open or close, so it also serves for OK and
    // Cancel. Where the state right after the press matters, the tests call h.Press directly.
    bool Open(const std::string& button) {
        if (!h.Press(button)) return false;
        h.Seconds(1.0);
        return true;
    }
};

TEST_F(BattleOthersTest, HowToPlayExplainsTheCommandsAndTheBattleGoesOn) {
    ASSERT_TRUE(InvadePlayer()) << h.lastError();
    ASSERT_TRUE(Open("battleOthers")) << h.lastError();
    EXPECT_TRUE(Pressable("battleHowToPlay"));
    EXPECT_TRUE(Pressable("battleBackToBefore"));
    ASSERT_TRUE(Open("battleHowToPlay")) << h.lastError();
    // The rules pages open on their battle topic, over the battle screen.
    Node* help = h.Find("howToPlay");
    auto* helpBox = help ? help->GetBehaviour<tg::MessageBoxController>() : nullptr;
    auto* pages = help ? help->GetBehaviour<tg::HowToPlayController>() : nullptr;
    ASSERT_NE(helpBox, nullptr);
    ASSERT_NE(pages, nullptr);
    EXPECT_TRUE(helpBox->isOpen);
    EXPECT_EQ(pages->shown, tg::HowToPlayController::Topic::BATTLE_COMMANDS);
    // Looks for words of the page text instead of the whole text, so the wording can change as
    // long as these commands are mentioned.
    for (const char* word : {"Attack", "Equip", "Occupy", "Retreat", "Cease"})
        EXPECT_NE(pages->PageText().find(word), std::string::npos) << word;
    EXPECT_FALSE(Pressable("battleHowToPlay")) << "the menu closed behind the page";
    ASSERT_TRUE(Open("howToPlayOK")) << h.lastError();
    EXPECT_FALSE(helpBox->isOpen);
    EXPECT_TRUE(bc->battling);
    EXPECT_FALSE(bc->endingBattle);
    EXPECT_EQ(gdc->currentGameMode, tg::GAME_MODE::BATTLE);
}

TEST_F(BattleOthersTest, GoingBackToBeforeTheBattleEndsItByTheForcedEnd) {
    RecordingRestorer restorer;
    ASSERT_TRUE(InvadePlayer()) << h.lastError();
    // Has to come after InvadePlayer, which sets bc, and before the menu opens, so that the
    // question can refer to the save.
    bc->gameStartMBC = &restorer;
    ASSERT_TRUE(Open("battleOthers")) << h.lastError();
    ASSERT_TRUE(Open("battleBackToBefore")) << h.lastError();
    auto* confirm = h.Find("backToBefore")->GetBehaviour<tg::MessageBoxController>();
    EXPECT_TRUE(confirm->isOpen);
    EXPECT_NE(confirm->MessageString().find("last automatic save"), std::string::npos);

    // Cancel changes nothing.
    ASSERT_TRUE(Open("backToBeforeCancel")) << h.lastError();
    EXPECT_FALSE(confirm->isOpen);
    EXPECT_TRUE(bc->battling);
    EXPECT_FALSE(bc->endingBattle);

    ASSERT_TRUE(Open("battleOthers")) << h.lastError();
    ASSERT_TRUE(Open("battleBackToBefore")) << h.lastError();
    ASSERT_TRUE(h.Press("backToBeforeOK")) << h.lastError();
    // The ending has begun when the press returns, but its outcome is read after three seconds,
    // once it has run through.
    EXPECT_TRUE(bc->endingBattle);
    h.Seconds(3.0);
    EXPECT_EQ(bc->lastEndType, tg::BATTLE_END_TYPE::FORCE_END);
    // One restore in total also proves that the cancelled round before did not ask for one.
    EXPECT_EQ(restorer.restores, 1);
    EXPECT_FALSE(bc->battling);
    EXPECT_TRUE(invader->GetBattlingORCs().empty()) << "the field is gone";
    EXPECT_FALSE(parts.battle.battleEndMsgBox->isOpen) << "a battle never fought has no result";
    // The restorer is a local of this test while bc lives on in the fixture, so the pointer is
    // taken back before the object goes.
    bc->gameStartMBC = nullptr;
}

TEST_F(BattleOthersTest, WithoutASaveTheBattleIsCalledOffAndSaysSo) {
    ASSERT_TRUE(InvadePlayer()) << h.lastError();
    // Taken while the battle is on. Calling it off must leave the player with this same amount at
    // the end.
    const int32_t invadedRegion = p->GetRegionAmount();
    ASSERT_TRUE(Open("battleOthers")) << h.lastError();
    ASSERT_TRUE(Open("battleBackToBefore")) << h.lastError();
    auto* confirm = h.Find("backToBefore")->GetBehaviour<tg::MessageBoxController>();
    // No restorer is set in this test, so the question must not promise a return to a save.
    EXPECT_EQ(confirm->MessageString().find("automatic save"), std::string::npos);
    ASSERT_TRUE(h.Press("backToBeforeOK")) << h.lastError();
    EXPECT_TRUE(bc->endingBattle);
    EXPECT_EQ(invader->battlingRegionAmount, 0);
    // Waits up to 30 simulated seconds for the result and stops as soon as its button can be
    // pressed. If it does not come, the press below fails the test.
    for (int i = 0; i < 300 && !Pressable("battleResultOK"); ++i) h.Seconds(0.1);
    ASSERT_TRUE(h.Press("battleResultOK")) << h.lastError();
    h.Seconds(3.0);
    EXPECT_FALSE(bc->battling);
    EXPECT_EQ(gdc->currentGameMode, tg::GAME_MODE::MAIN);
    EXPECT_EQ(p->GetRegionAmount(), invadedRegion);
}

}  // namespace

// A name plate stands on its god at the screen's side: every god's name, and one longer than
// any, stays whole inside the canvas in at most two lines, shrinking rather than running past
// the edge.
TEST_P(AnnouncementLanguageTest, NamePlatesStayInsideTheScreen) {
    auto [inv, invd] = Pair(false);
    ASSERT_TRUE(Announce(inv, invd));
    h.Seconds(1.0);
    std::vector<std::string> names;
    for (tg::GodData* gd : gdc->GetGodDataList()) names.push_back(gd->GetNameText());
    names.push_back(Japanese() ? "東ローマ帝国コンスタンティノープル総主教座"
                               : "Eastern Roman Empire of Constantinople");
    // The short name has to stay last: the size check below recognises it as names.back().
    names.push_back(Japanese() ? "秦" : "Qin");
    auto* layout = h.runtime.Get<talvenor::engine::ITextLayout>();
    const float halfW = h.runtime.canvasSpace().Size().x / 2;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        for (tg::GodData* gd : {announce->leftGD, announce->rightGD}) {
            // Both names are overwritten, so the plate shows the test's name whichever language it
            // reads. The two frames that follow let it take the text over and fit its size.
            gd->nameEnglish = name;
            gd->nameJapanese = name;
        }
        h.Frames(2);
        for (const char* plate : {"God1Name", "God2Name"}) {
            SCOPED_TRACE(plate);
            Node* n = nullptr;
            // Each plate hangs under one of the two holders, so both are searched and the one that
            // has it is used.
            for (Node* holder : {announce->god1ImageParentObj, announce->god2ImageParentObj})
                if (Node* c = holder->FindChild(plate)) n = c;
            ASSERT_NE(n, nullptr);
            auto* t = n->ShapeAs<talvenor::engine::TextShape>();
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->text, name);
            // Measures with the plate's own size, width limit and weight, so the text wraps here
            // as it does on the plate.
            const auto m = layout->Measure(t->text, t->fontSize, t->box.x, t->bold);
            EXPECT_LE(m.lineCount, 2);
            const float centre = std::abs(n->parent()->localPosition.x);
            // The distance from the middle, half the text and the outline together must fit into
            // half the canvas: 250 + 200 / 2 + 2 gives 352, which fits into 400. The absolute
            // value lets one check serve both sides.
            EXPECT_LE(centre + m.width / 2 + t->outline, halfW);
            // Shrinking has a floor of 12, so a long name may not be made to fit by becoming
            // unreadable.
            EXPECT_GE(t->fontSize, 12.0f);
            // A short name keeps the full size.
            if (name == names.back()) {
                EXPECT_EQ(t->fontSize, 24.0f);
            }
        }
    }
}

// "Stop resting" pressed just as an automatic battle's announcement opens is not lost: the
// announcement and the battle's result go on, and then the player's god stops resting.
TEST_F(AnnouncementTest, AStopRestingPressAsTheAnnouncementOpensIsKept) {
    Rest();
    ASSERT_EQ(p->commandInProgress, tg::COMMAND::REST);
    auto [inv, invd] = Pair(false);
    ASSERT_TRUE(Announce(inv, invd));
    // Two frames in, the announcement has barely begun to open, which is the moment this test is
    // about.
    h.Frames(2);
    ASSERT_TRUE(h.Press("stopRestButton")) << h.lastError();
    h.Seconds(1.0);
    EXPECT_TRUE(announce->isOpen) << "the announcement still shows";
    ASSERT_TRUE(h.Press("battleStartedOK")) << h.lastError();
    h.Seconds(3.0);
    ASSERT_TRUE(h.Press("battleResultOK")) << h.lastError();
    h.Seconds(1.0);
    for (const char* ok : {"mbGodDeadOK", "battleSeizureOK"})
        if (Pressable(ok)) {
            ASSERT_TRUE(h.Press(ok));
            h.Seconds(1.0);
        }
    // The request made before the battle takes effect once the announcement, the result and any
    // boxes after it are gone. Time then stands still because the player's god has no command.
    EXPECT_EQ(p->commandInProgress, tg::COMMAND::NONE);
    EXPECT_TRUE(Pressable("cmdRest")) << "the commands are offered again";
    EXPECT_TRUE(gdc->TimeFlowHalted());
}
