/*
 * Checks sound effects and background music against the harness's audio, which records what was
 * started and lets a test set how long a sound lasts. Each effect lives on a child node of the
 * effects controller and disappears when its sound is over, so counting children shows what is
 * still playing. Music has a single slot, and a jingle from the effects controller empties it. The
 * battle track is chosen by a static function that needs no scene.
 */
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "game/ui/AutoDestroyAudio.h"
#include "game/ui/BGMController.h"
#include "game/ui/SoundEffectsController.h"
#include "tests/harness/Harness.h"

using namespace talvenor;
using namespace talvenor::game;
using talvenor::testing::Harness;

namespace {
struct Sound : ::testing::Test {
    Harness h;
    BGMController* bgm = nullptr;
    SoundEffectsController* se = nullptr;
    void SetUp() override {
        h.runtime.RegisterScene("Main", [this](engine::Scene& s) {
            bgm = s.AddBehaviour<BGMController>(s.CreateNode("BGM"));
            se = s.AddBehaviour<SoundEffectsController>(s.CreateNode("SoundEffects"));
        });
        h.runtime.LoadScene("Main");
        h.Frames(1);
    }
};
}  // namespace

TEST_F(Sound, EffectsStartedTogetherBothPlayToTheEndThenTheirObjectsGo) {
    // The lengths are set before playing. After about 0.33 s the 0.2 s sound is over and the 0.6 s
    // one is not; after about 0.83 s both are.
    h.audio.soundLengths["sfx/OK"] = 0.2f;
    h.audio.soundLengths["sfx/NOTIFICATION"] = 0.6f;
    se->PlayOKSound();
    se->PlayNotificationSound();
    h.Frames(2);
    EXPECT_EQ(se->node()->children().size(), 2u);
    h.Seconds(0.3);
    EXPECT_EQ(se->node()->children().size(), 1u);
    h.Seconds(0.5);
    EXPECT_EQ(se->node()->children().size(), 0u);
    EXPECT_EQ(h.audio.SoundsPlayed(), (std::vector<std::string>{"sfx/OK", "sfx/NOTIFICATION"}));
}

TEST_F(Sound, DelayedHitSoundsPlayLater) {
    se->PlaySwordSlashSound(0.2f);
    h.Seconds(0.15);
    EXPECT_EQ(h.audio.CountSound("sfx/SWORD_SLASH"), 0u);
    // 0.15 + 0.1 = 0.25 s, past the delay of 0.2 s.
    h.Seconds(0.1);
    EXPECT_EQ(h.audio.CountSound("sfx/SWORD_SLASH"), 1u);
}

TEST_F(Sound, OneTrackAtATimeAndJinglesStopTheMusic) {
    bgm->PlayBGM(BGM::CHINESE);
    EXPECT_EQ(h.audio.CurrentMusic(), "bgm/CHINESE");
    bgm->PlayBGM(BGM::KOREAN);
    EXPECT_EQ(h.audio.CurrentMusic(), "bgm/KOREAN");
    se->PlayYouWinJingle();
    EXPECT_FALSE(h.audio.IsMusicPlaying());
    EXPECT_EQ(bgm->currentBGM(), BGM::NONE);
    // The two getters differ after a jingle: currentBGM says nothing is playing, while
    // currentBGMObject keeps the last track until PlayBGM(NONE) clears it.
    EXPECT_EQ(bgm->currentBGMObject(), BGM::KOREAN);
    bgm->PlayBGM(BGM::NONE);
    EXPECT_EQ(bgm->currentBGMObject(), BGM::NONE);
    // A value outside the known tracks still yields a usable asset name.
    EXPECT_EQ(BGMController::AssetName(static_cast<BGM>(99)), "bgm/WEST_EUROPE");
}

TEST(BattleMusic, ByTheDefendersOriginColumn) {
    struct Case {
        REGION_ID origin;
        BGM track;
    };
    // A defender without an origin column gets the western track.
    for (const Case& c : {Case{REGION_ID::NONE, BGM::BATTLE_WEST},
                          Case{REGION_ID::NORTH_AFRICA_COAST, BGM::BATTLE_WEST},
                          Case{REGION_ID::EGYPT, BGM::BATTLE_WEST},
                          Case{REGION_ID::ANATOLIA_WEST, BGM::BATTLE_CENTRAL},
                          Case{REGION_ID::EAST_INDIA_EAST, BGM::BATTLE_CENTRAL},
                          Case{REGION_ID::SOUTH_CHINA_WEST, BGM::BATTLE_ASIA},
                          Case{REGION_ID::JAPAN_EAST, BGM::BATTLE_ASIA}})
        EXPECT_EQ(BGMController::BattleBGMForOrigin(c.origin), c.track)
            << static_cast<int>(c.origin);
}
