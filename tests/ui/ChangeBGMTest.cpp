/*
 * Checks the dialog in which the player picks the background music, and the rule that maps an
 * origin area to a track. The fixture loads a scene with the player's god, a music controller and
 * the box; pressing a button by name must change the god's mainBGM, the music being played and the
 * highlighted index together. The origin rule is tested without a scene, since OriginBGMFor needs
 * just the area.
 */
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "game/gods/GodData.h"
#include "game/gods/SceneGods.h"
#include "game/ui/BGMController.h"
#include "game/ui/ChangeBGMBoxController.h"
#include "game/ui/MessageBoxesController.h"
#include "game/world/GameDataController.h"
#include "tests/harness/Harness.h"

using namespace talvenor;
using namespace talvenor::game;
using talvenor::testing::Harness;

namespace {
struct MusicChoice : ::testing::Test {
    Harness h;
    GameDataController* gdc = nullptr;
    GodData* player = nullptr;
    ChangeBGMBoxController* box = nullptr;
    void SetUp() override {
        // The builder fills the fixture's pointers while the scene loads, so they stay null until
        // SetUp has called LoadScene.
        h.runtime.RegisterScene("Main", [this](engine::Scene& s) {
            gdc = s.AddBehaviour<GameDataController>(s.CreateNode("GameDataController"));
            SceneGods::InstallOn(*gdc);
            player = s.AddBehaviour<GodData>(s.CreateNode("HAN"));
            player->god = GOD::HAN;
            player->mainBGM = BGM::CHINESE;
            gdc->playerGod = GOD::HAN;
            s.AddBehaviour<BGMController>(s.CreateNode("BGM"));
            s.AddBehaviour<MessageBoxesController>(s.CreateNode("MessageBoxes"));
            box = MakeChangeBGMBox(s, &s.canvas(), false);
        });
        h.runtime.LoadScene("Main");
        h.Frames(1);
    }
};
}  // namespace

TEST_F(MusicChoice, TheCurrentTrackIsHighlightedAndAChoicePlaysAtOnce) {
    box->Open();
    h.Seconds(0.5);
    EXPECT_EQ(box->HighlightedIndex(), 4);  // China
    ASSERT_TRUE(h.Press("bgmJapan")) << h.lastError();
    EXPECT_EQ(player->mainBGM, BGM::JAPANESE);
    EXPECT_EQ(h.audio.CurrentMusic(), "bgm/JAPANESE");
    EXPECT_EQ(box->HighlightedIndex(), 6);

    ASSERT_TRUE(h.Press("bgmNone"));
    EXPECT_EQ(player->mainBGM, BGM::NONE);
    EXPECT_FALSE(h.audio.IsMusicPlaying());
    // Indices count from 0, so 7 is the last of the eight choices.
    EXPECT_EQ(box->HighlightedIndex(), 7);

    // A battle track is none of the eight choices: nothing is highlighted.
    player->mainBGM = BGM::BATTLE_WEST;
    // mainBGM was written directly, past the buttons, so the box is opened again to take up the
    // new value.
    box->Open();
    EXPECT_EQ(box->HighlightedIndex(), -1);
}

TEST(OriginMusic, FollowsTheLargeAreaOfTheOriginColumn) {
    struct Case {
        REGION area;
        BGM track;
    };
    // NONE shares the western track with EUROPE and NORTH_AFRICA, so a god without an area still
    // gets music.
    for (const Case& c :
         {Case{REGION::BALKAN, BGM::EAST_EUROPE}, Case{REGION::EGYPT, BGM::EAST_EUROPE},
          Case{REGION::WEST_ASIA, BGM::PERSIAN}, Case{REGION::SOUTH_ASIA, BGM::INDIAN},
          Case{REGION::CHINA, BGM::CHINESE}, Case{REGION::KOREA, BGM::KOREAN},
          Case{REGION::JAPAN, BGM::JAPANESE}, Case{REGION::NORTH_AFRICA, BGM::WEST_EUROPE},
          Case{REGION::EUROPE, BGM::WEST_EUROPE}, Case{REGION::NONE, BGM::WEST_EUROPE}})
        EXPECT_EQ(OriginBGMFor(c.area), c.track) << static_cast<int>(c.area);
}
