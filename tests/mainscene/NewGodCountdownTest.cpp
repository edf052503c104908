#include "game/mainscene/NewGodAppearanceMsgBoxController.h"
#include "tests/mainscene/MainSceneFixture.h"

namespace mainscene {
namespace {

using tg::COMMAND;

// The countdown to the next founded god runs only while the player's god is busy and the world's
// time flows; when it runs out the founding hook is asked for a god, the dialog announces it and
// the next wait is drawn.
class NewGodCountdown : public MainSceneFixture {
  protected:
    int founded = 0;
    tg::GodData* toFound = nullptr;

    void SetUp() override {
        MainSceneFixture::SetUp();
        toFound = gdc->GetGodData(tg::GOD::ATHENS);
        msc->createNewGod = [this]() -> tg::GodData* {
            ++founded;
            return toFound;
        };
    }

    void StartResting() {
        ASSERT_TRUE(h.Press("cmdArrowRight")) << h.lastError();
        h.Seconds(0.5);
        ASSERT_TRUE(h.Press("cmdRest")) << h.lastError();
        Settle();
        ASSERT_EQ(p->commandInProgress, COMMAND::REST);
    }
};

TEST_F(NewGodCountdown, StandsStillWhileThePlayerIsIdle) {
    gdc->secsUntilNewGodAppearance = 0.5f;
    h.Seconds(2.0);
    EXPECT_EQ(p->commandInProgress, COMMAND::NONE);
    EXPECT_FLOAT_EQ(gdc->secsUntilNewGodAppearance, 0.5f);
    EXPECT_EQ(founded, 0);
}

TEST_F(NewGodCountdown, RunsOutWhileBusyThenAnnouncesAndDrawsTheNextWait) {
    StartResting();
    // A founded god's portrait slot has no picture of its own: the shared one stands in.
    toFound->imageGod = tg::GOD::NEWGOD_3;
    gdc->secsUntilNewGodAppearance = 1.0f;
    h.Seconds(0.5);
    EXPECT_NEAR(gdc->secsUntilNewGodAppearance, 0.5f, 0.05f);
    EXPECT_EQ(founded, 0);

    h.random.PushInt(42);
    h.Seconds(1.0);
    EXPECT_EQ(founded, 1);
    ASSERT_NE(parts.newGod, nullptr);
    EXPECT_EQ(parts.newGod->newGod, toFound);
    EXPECT_TRUE(DialogOpen(parts.newGod->mbc));
    const talvenor::engine::Node* face = h.Find("NewGodFace");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->ShapeAs<talvenor::engine::ImageShape>()->image, "face/MACEDONIA");
    // The dialog holds the world's time, so the fresh wait is untouched while it is up.
    EXPECT_FLOAT_EQ(gdc->secsUntilNewGodAppearance, 42.f);
}

TEST_F(NewGodCountdown, ANullFoundingStillDrawsTheNextWaitWithoutADialog) {
    msc->createNewGod = [this]() -> tg::GodData* {
        ++founded;
        return nullptr;
    };
    StartResting();
    gdc->secsUntilNewGodAppearance = 0.1f;
    h.random.PushInt(15);
    h.Seconds(0.5);
    EXPECT_EQ(founded, 1);
    EXPECT_FALSE(DialogOpen(parts.newGod->mbc));
    EXPECT_GT(gdc->secsUntilNewGodAppearance, 14.f);
    EXPECT_LE(gdc->secsUntilNewGodAppearance, 15.f);
}

TEST_F(NewGodCountdown, AFullTableFoundsNoMoreGods) {
    StartResting();
    parts.world.ctc->allRegionsOccupied = true;
    gdc->secsUntilNewGodAppearance = 0.1f;
    h.Seconds(1.0);
    EXPECT_EQ(founded, 0);
    EXPECT_FLOAT_EQ(gdc->secsUntilNewGodAppearance, 0.1f);
}

}  // namespace
}  // namespace mainscene

namespace mainscene {
namespace {

// Without a stand-in the scene founds through the world's own rule: a dead god lends its colour,
// a free slot takes the blank territory, and the announcement names it.
class WorldFounding : public MainSceneFixture {};

TEST_F(WorldFounding, TheCountdownFoundsARealGodAndAnnouncesIt) {
    // A dead god to lend its colour and portrait.
    tg::GodData* han = gdc->GetGodData(tg::GOD::HAN);
    han->SetToDead();
    h.Frames(1);
    ASSERT_TRUE(h.Press("cmdArrowRight")) << h.lastError();
    h.Seconds(0.5);
    ASSERT_TRUE(h.Press("cmdRest")) << h.lastError();
    Settle();
    gdc->secsUntilNewGodAppearance = 0.1f;
    h.Seconds(0.5);
    // The player plays another god, so the player's own slot is the first free one; it keeps
    // its own colour.
    tg::GodData* first = gdc->GetGodData(tg::GOD::NEWGOD_1);
    ASSERT_NE(first->commandInProgress, COMMAND::DEAD);
    EXPECT_FALSE(gdc->GetNormalORCList(tg::GOD::NEWGOD_1).empty());
    EXPECT_EQ(first->imageGod, tg::GOD::NEWGOD_1);
    EXPECT_EQ(parts.newGod->newGod, first);
    EXPECT_TRUE(DialogOpen(parts.newGod->mbc));
    EXPECT_NE(parts.newGod->msgENG.find(first->nameEnglish), std::string::npos);
    EXPECT_GE(gdc->secsUntilNewGodAppearance, 15.f);

    ASSERT_TRUE(h.Press("mbNewGodOK")) << h.lastError();
    Settle();
    gdc->secsUntilNewGodAppearance = 0.1f;
    h.Seconds(0.5);
    tg::GodData* second = gdc->GetGodData(tg::GOD::NEWGOD_2);
    ASSERT_NE(second->commandInProgress, COMMAND::DEAD);
    EXPECT_EQ(second->imageGod, tg::GOD::HAN);
    EXPECT_EQ(parts.newGod->newGod, second);
}

}  // namespace
}  // namespace mainscene
