/*
 * Checks the effects that accompany blows, healing and paralysis in a battle, at two levels. The
 * first group builds single effects in an empty scene and steps the simulated time to check their
 * timing, path and pictures exactly. The second group starts a real player battle and feeds
 * markers or calls to the battle's controllers, then looks up sprites, masks, particles and
 * numbers by node name. Effects run on simulated frames, so the checks depend on how much time has
 * been stepped since the trigger. The last tests cover sprites that change in mid-battle and the
 * choice of music.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/battle/BattleBottomMsgWindowController.h"
#include "game/battle/BattleCommandButtonsController.h"
#include "game/battle/BattleController.h"
#include "game/battlescreen/BattleEffects.h"
#include "game/battlescreen/CharacterSpritesController.h"
#include "game/battlescreen/NumberEffectController.h"
#include "game/battlescreen/ParalyzeEffectController.h"
#include "game/ui/BGMController.h"
#include "game/ui/SpriteFader.h"
#include "game/world/ItemList.h"
#include "tests/battlescreen/BattleScreenFixture.h"
#include "tests/harness/Harness.h"

using namespace mainscene;
using talvenor::engine::Node;
using talvenor::engine::Vec3;

namespace {

// ---------------------------------------------------------------------------------------------
// The pieces on their own, in a bare scene.

class EffectPiecesTest : public ::testing::Test {
  protected:
    talvenor::testing::Harness h;
    talvenor::engine::Scene* scene = nullptr;

    void SetUp() override {
        // The builder adds nothing and just keeps the scene, so each test creates exactly the
        // nodes it needs.
        h.runtime.RegisterScene("Bare", [this](talvenor::engine::Scene& s) { scene = &s; });
        h.runtime.LoadScene("Bare");
        h.Frames(1);
        ASSERT_NE(scene, nullptr);
    }
};

TEST_F(EffectPiecesTest, AShakeSwingsFourTimesAwayFromTheEnemyAndEndsWhereItBegan) {
    auto* sprites = scene->AddBehaviour<tg::CharacterSpritesController>(scene->CreateNode("S"));
    // At 600 units a second a single frame covers 10 units at 60 fps, 20 at 30 fps and about 4 at
    // 144 fps, so at the lower rates one step already exceeds the reach of 5.
    sprites->shakeSpeed = 600;
    sprites->shakeReach = 5;
    for (const float fps : {60.0f, 30.0f, 144.0f}) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        h.SetFrameSeconds(1.0f / fps);
        std::vector<std::vector<float>> paths;
        for (const bool left : {true, false}) {
            Node* holder = scene->CreateNode(left ? "L" : "R");
            tg::CharacterSpriteController* s =
                sprites->InstantiateSpriteObj(tg::GOD::ATHENS, holder);
            h.Frames(1);
            // A start away from zero shows that the shake swings around the place where the sprite
            // stood and returns there, not to the origin.
            s->node()->localPosition.x = 40;
            s->Shake(0.2f, left);
            h.Seconds(0.15);
            EXPECT_FALSE(s->shaking) << "waits before it starts";
            EXPECT_EQ(s->node()->localPosition.x, 40);
            // The remaining delay is waited out frame by frame, because the frame in which the
            // shake starts differs with the frame rate. In that frame the sprite has not moved
            // yet, as the check below expects.
            for (int f = 0; f < 60 && !s->shaking; ++f) h.Frames(1);
            ASSERT_TRUE(s->shaking);
            EXPECT_EQ(s->node()->localPosition.x, 40);
            std::vector<float> path;
            for (int f = 0; f < 400 && s->shaking; ++f) {
                h.Frames(1);
                // Kept as offsets from the starting place, so the paths of both sides can be
                // compared directly.
                path.push_back(s->node()->localPosition.x - 40);
            }
            ASSERT_FALSE(s->shaking);
            EXPECT_EQ(s->shake_count, tg::CharacterSpriteController::kSwings);
            EXPECT_EQ(s->node()->localPosition.x, 40) << "back at the start";
            ASSERT_FALSE(path.empty());
            // The first step is away from the enemy: left for the left god, right for the right.
            EXPECT_LT(left ? path.front() : -path.front(), 0);
            // A swing turns after it has passed the reach, so it may overshoot by one frame's
            // travel: up to 15 units at 60 fps, 25 at 30 fps and about 9.2 at 144 fps.
            for (float x : path) EXPECT_LE(std::fabs(x), 5 + 600 / fps + 0.01f);
            paths.push_back(path);
        }
        // Both sides must take the same number of steps before the paths can be compared step by
        // step with the sign reversed.
        ASSERT_EQ(paths[0].size(), paths[1].size());
        for (size_t i = 0; i < paths[0].size(); ++i)
            EXPECT_NEAR(paths[0][i], -paths[1][i], 1e-3) << "mirrored at step " << i;
    }
}

TEST_F(EffectPiecesTest, ABlowDuringAShakeSwingsAroundTheSamePlace) {
    auto* sprites = scene->AddBehaviour<tg::CharacterSpritesController>(scene->CreateNode("S"));
    sprites->shakeSpeed = 600;
    sprites->shakeReach = 5;
    tg::CharacterSpriteController* s =
        sprites->InstantiateSpriteObj(tg::GOD::ATHENS, scene->CreateNode("H"));
    h.Frames(1);
    s->Shake(0, true);
    h.Frames(1);
    ASSERT_TRUE(s->shaking);
    ASSERT_NE(s->node()->localPosition.x, 0);
    // The second blow lands while the sprite is off its place. If the current position were taken
    // as the new centre, the sprite would come to rest beside its place and the final check for 0
    // would fail.
    s->Shake(0, true);
    h.Seconds(1);
    EXPECT_FALSE(s->shaking);
    EXPECT_EQ(s->node()->localPosition.x, 0);
}

TEST_F(EffectPiecesTest, SpritesFaceTheirEnemyAndGodsWithoutArtFightAsMacedonia) {
    auto* sprites = scene->AddBehaviour<tg::CharacterSpritesController>(scene->CreateNode("S"));
    Node* holder = scene->CreateNode("H");
    // An unusual layer number shows that a sprite takes over its holder's layer instead of keeping
    // a default.
    holder->layer = 9;
    for (int v = 0; v <= static_cast<int>(tg::GOD::NORTHER_WEI); ++v) {
        const auto god = static_cast<tg::GOD>(v);
        // Values 1 to 24 and 29 upwards have their own picture; 0 and 25 to 28 are expected to
        // borrow. Value 24 therefore gives its own name and 25 gives MACEDONIA. The ranges follow
        // the order of the enum and must be adapted if values are inserted.
        const bool ownArt = (v >= 1 && v <= 24) || v >= 29;
        SCOPED_TRACE(tg::ToName(god));
        tg::CharacterSpriteController* s = sprites->InstantiateSpriteObj(god, holder);
        // The sprite keeps the god it was asked for even when the art is borrowed, so comparing
        // this field tells whether the right god is shown.
        EXPECT_EQ(s->god, god);
        EXPECT_EQ(s->node()->parent(), holder);
        EXPECT_EQ(s->node()->layer, 9);
        auto* img = s->node()->ShapeAs<talvenor::engine::ImageShape>();
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->image,
                  ownArt ? "sprite/" + std::string(tg::ToName(god)) : "sprite/MACEDONIA");
        scene->Destroy(s->node());
    }
    tg::CharacterSpriteController* s = sprites->InstantiateSpriteObj(tg::GOD::HAN, holder);
    auto* img = s->node()->ShapeAs<talvenor::engine::ImageShape>();
    // Sprites turn by flipping the image, not by a negative scale, so the node's scale stays free
    // for other uses.
    s->FaceLeft();
    EXPECT_TRUE(img->flipX);
    s->FaceRight();
    EXPECT_FALSE(img->flipX);
    s->facingRight = false;  // art drawn facing left turns the other way
    s->FaceRight();
    EXPECT_TRUE(img->flipX);
}

TEST_F(EffectPiecesTest, APopUpNumberRisesStaysFadesAndHides) {
    Node* parent = scene->CreateNode("P");
    // The number starts at y -10 and ends at 120. At 650 units a second those 130 units take 0.2
    // seconds, which the waiting times below build on.
    tg::NumberEffectController* n =
        tg::NumberEffectController::Build(*scene, parent, "Num", {0, -10, 0}, {0, 120, 0}, 46, 0);
    h.Frames(1);
    Node* number = n->numberObject;
    // The front text comes first and the four outline copies follow; the loops and index checks
    // below rely on this order.
    Node* texts[] = {n->textNumberMain, n->textNumberLeft, n->textNumberRight, n->textNumberHigher,
                     n->textNumberLower};
    EXPECT_FALSE(number->activeSelf());

    const struct {
        tg::NUMBER_EFFECT kind;
        talvenor::engine::Color color;
    } kinds[] = {{tg::NUMBER_EFFECT::DAMAGE, n->damageColor},
                 {tg::NUMBER_EFFECT::RECOVERY, n->recoveryColor}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(tg::ToName(k.kind));
        // The delay is 0.2 seconds, so the number is still hidden after 0.18 and up after 0.22.
        // The texts and colours are set at once, which is why they can be checked before it shows.
        n->StartNumberEffect(137, k.kind, 0.2f);
        for (Node* t : texts) EXPECT_EQ(t->ShapeAs<talvenor::engine::TextShape>()->text, "137");
        EXPECT_EQ(texts[0]->color, k.color);
        for (int i = 1; i < 5; ++i) EXPECT_EQ(texts[i]->color, n->backTextColor);
        // The outline copies stand a little off each way around the number.
        EXPECT_LT(texts[1]->localPosition.x, 0);
        EXPECT_GT(texts[2]->localPosition.x, 0);
        EXPECT_GT(texts[3]->localPosition.y, 0);
        EXPECT_LT(texts[4]->localPosition.y, 0);

        h.Seconds(0.18);
        EXPECT_FALSE(number->activeSelf()) << "waits first";
        h.Seconds(0.04);
        ASSERT_TRUE(number->activeSelf());
        // 650 units a second from the start, never past the destination.
        const float y0 = number->localPosition.y;
        EXPECT_LT(y0, 120);
        h.Frames(3);
        // Three frames at 60 fps make 650 * 3 / 60 = 32.5 units of rise.
        EXPECT_NEAR(number->localPosition.y - y0, 650.0f * 3 / 60, 0.01);
        // About 0.47 seconds after the call the rise is over and the number stands at full
        // opacity. Half a second later it is fading, and 0.3 seconds after that it is partly
        // transparent but still active.
        h.Seconds(0.2);
        EXPECT_FALSE(n->moving);
        EXPECT_EQ(number->localPosition.y, 120);
        EXPECT_EQ(number->color.a, 1);
        EXPECT_FALSE(n->fading());
        h.Seconds(0.5);
        EXPECT_TRUE(n->fading());
        h.Seconds(0.3);
        EXPECT_LT(number->color.a, 0.9f);
        EXPECT_GT(number->color.a, 0.3f);
        EXPECT_TRUE(number->activeSelf());
        h.Seconds(0.8);
        EXPECT_FALSE(number->activeSelf());
    }

    // A number started while another is up replaces it and starts over from the bottom.
    n->StartNumberEffect(5, tg::NUMBER_EFFECT::DAMAGE, 0);
    // With no delay the first number has reached the top by now, so a position below 120 after the
    // next call proves a fresh start. The opacity must be full again as well.
    h.Seconds(0.5);
    n->StartNumberEffect(9, tg::NUMBER_EFFECT::RECOVERY, 0);
    h.Frames(1);
    EXPECT_EQ(n->textNumberMain->ShapeAs<talvenor::engine::TextShape>()->text, "9");
    EXPECT_LT(number->localPosition.y, 120);
    EXPECT_EQ(number->color.a, 1);
}

TEST_F(EffectPiecesTest, RecoveryParticlesPlayOnceForTheirTimeOrLoopUntilStopped) {
    // Each call makes a new effect with both particle nodes, so a run does not inherit particles
    // from the one before.
    auto make = [&](const std::string& name) {
        Node* n = scene->CreateNode(name);
        auto* r = scene->AddBehaviour<tg::LifeRecoveryEffect>(n);
        r->hearts = scene->CreateNode("Hearts", n);
        r->hearts->shape = talvenor::engine::ParticleShape{"fx/heart", {}};
        r->sparkles = scene->CreateNode("Sparkles", n);
        r->sparkles->shape = talvenor::engine::ParticleShape{"fx/sparkle", {}};
        return r;
    };
    // 0 seconds means a second.
    for (const auto& [sec, lasts] : {std::pair{0.0f, 1.0f}, {0.5f, 0.5f}, {2.0f, 2.0f}}) {
        SCOPED_TRACE(testing::Message() << "Play(" << sec << ")");
        tg::LifeRecoveryEffect* r = make("Once");
        h.Frames(1);
        r->Play(sec);
        // Looks a tenth of a second before and after the expected end. Play(2) must still emit at
        // 1.9 seconds and have stopped at 2.1.
        h.Seconds(lasts - 0.1);
        EXPECT_TRUE(r->emitting());
        EXPECT_GT(r->ParticleCount(), 0u);
        h.Seconds(0.2);
        EXPECT_FALSE(r->emitting());
        h.Seconds(2);
        EXPECT_EQ(r->ParticleCount(), 0u) << "the last ones rise and go";
    }
    tg::LifeRecoveryEffect* r = make("Loop");
    h.Frames(1);
    r->StartLoop();
    // Six seconds are enough for new and expiring particles to balance. The limits are wide on
    // purpose: they tell a steady loop from an empty or an ever-growing one.
    h.Seconds(6);
    EXPECT_TRUE(r->emitting());
    const size_t steady = r->ParticleCount();
    EXPECT_GT(steady, 10u);
    EXPECT_LT(steady, 200u) << "old particles leave as new ones come";
    // Stopping ends the emission, and the particles already in the air get two seconds to run out.
    r->Stop();
    h.Seconds(2);
    EXPECT_EQ(r->ParticleCount(), 0u);
}

TEST_F(EffectPiecesTest, TheParalysisMarkerJumpsByTheParityOfItsFrame) {
    tg::ParalyzeEffectController* p = tg::ParalyzeEffectController::Build(
        *scene, nullptr, "Para", {0, 0, 0}, "マヒ", {1, 1, 0, 1});
    // With a tenth of a second per frame, 0.05 falls in frame 0, 0.19 in frame 1, 0.25 in frame 2
    // and 1.35 in frame 13. The table uses 0.1001 instead of 0.1 to stay clear of rounding at the
    // boundary.
    p->frameSec = 0.1f;
    for (const auto& [t, odd] : {std::pair{0.0, false},
                                 {0.05, false},
                                 {0.1001, true},
                                 {0.19, true},
                                 {0.25, false},
                                 {1.35, true}}) {
        SCOPED_TRACE(testing::Message() << "t = " << t);
        // Place is given the time directly, so no frames have to be run and the result depends on
        // t alone.
        p->Place(t);
        EXPECT_EQ(p->leftPart->localPosition, odd ? p->leftPartPos1 : p->leftPartPos2);
        EXPECT_EQ(p->rightPart->localPosition, odd ? p->rightPartPos1 : p->rightPartPos2);
    }
    // If both positions were equal, the checks above would pass without showing any jump.
    EXPECT_NE(p->leftPartPos1, p->leftPartPos2);
    EXPECT_NE(p->rightPartPos1, p->rightPartPos2);
}

// ---------------------------------------------------------------------------------------------
// The effects on the battle screen, driven by the log's markers.

class BattleEffectsTest : public BattleScreenFixture {
  protected:
    // The item stays owned by the item list; callers borrow the pointer. Null means that the list
    // has no weapon, and a god given that would count as unarmed.
    tg::ItemData* AnySword() const {
        for (const auto& item : gdc->itemList->itemDataList)
            if (item->itemType == tg::ITEM_TYPE::WEAPON) return item.get();
        return nullptr;
    }
    tg::CharacterSpriteController* Sprite(const std::string& name) const {
        Node* n = h.Find(name);
        return n ? n->GetBehaviour<tg::CharacterSpriteController>() : nullptr;
    }
    // Any side other than 1 reads the second god's number. A hidden number gives a marker text, so
    // an old value left in the node cannot be mistaken for one on show.
    std::string NumberShown(int side) const {
        Node* n = h.Find(side == 1 ? "God1NumberText" : "God2NumberText");
        if (!n || !n->ActiveInHierarchy()) return "<hidden>";
        return n->FindChild("Main")->ShapeAs<talvenor::engine::TextShape>()->text;
    }
};

TEST_F(BattleEffectsTest, ASwordHitMasksTheStruckGodSlashesFadesAfterASecondAndClears) {
    ASSERT_TRUE(StartPlayerBattle()) << h.lastError();
    h.Frames(2);
    Node* effect = h.Find("SwordHitEffect");
    Node* flash = effect->FindChild("Flash");
    Node* slash = effect->FindChild("Slash");
    ASSERT_TRUE(effect && flash && slash);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_FALSE(Shown("God1HitMask"));
    EXPECT_FALSE(Shown("God2HitMask"));

    // This call runs the effect through its whole course over the following frames, unlike the
    // direct show and hide calls at the end of the test, whose results are checked without running
    // a frame.
    bc->ProcessSwordDamage2Effect();
    h.Frames(1);
    EXPECT_TRUE(Shown("God2HitMask"));
    EXPECT_FALSE(Shown("God1HitMask"));
    ASSERT_TRUE(effect->ActiveInHierarchy());
    // On the struck god's picture, and the mask is that picture.
    Node* holder = h.Find("God2SpriteHolder");
    Node* sprite = h.Find("God2Sprite");
    // The sprite's position is relative to its holder, so the two are added to compare with the
    // effect: a holder at 200 and a sprite at -5 put the effect at 195.
    EXPECT_EQ(effect->localPosition.x, holder->localPosition.x + sprite->localPosition.x);
    EXPECT_EQ(effect->localPosition.y, holder->localPosition.y + sprite->localPosition.y);
    EXPECT_EQ(h.Find("God2HitMask")->ShapeAs<talvenor::engine::ImageShape>()->image,
              sprite->ShapeAs<talvenor::engine::ImageShape>()->image);
    EXPECT_TRUE(slash->GetBehaviour<tg::SpriteFader>()->slashing());
    // With the first frame counted, the checks fall at about 0.92, 1.22 and 1.57 seconds: still at
    // full strength, fading with the mask on, and everything cleared.
    h.Seconds(0.9);
    EXPECT_EQ(flash->color.a, 1) << "the burst stays a second";
    h.Seconds(0.3);
    EXPECT_LT(flash->color.a, 1) << "then fades";
    EXPECT_TRUE(Shown("God2HitMask"));
    h.Seconds(0.35);
    EXPECT_FALSE(Shown("God2HitMask"));
    EXPECT_FALSE(Shown("God1HitMask"));
    EXPECT_FALSE(effect->activeSelf());

    // The other side's blow masks the other god.
    bc->ShowSwordDamage1Effect();
    EXPECT_TRUE(Shown("God1HitMask"));
    EXPECT_FALSE(Shown("God2HitMask"));
    bc->HideSwordDamageEffect1();
    EXPECT_FALSE(Shown("God1HitMask"));
}

TEST_F(BattleEffectsTest, ADamageMarkerSoundsShakesCountsAndSlashesOnlyForASword) {
    ASSERT_TRUE(StartPlayerBattle()) << h.lastError();
    h.Frames(2);
    tg::BattleBottomMsgWindowController* log = parts.battle.log;
    // A marker is the struck side, a letter for the kind of blow, and the damage: 2S23 hits god 2
    // for 23. The letter goes with a sound of its own, and in these rows the unarmed blow is the
    // punch.
    const struct {
        const char* marker;
        bool strikerArmed;
        const char* sound;
        int side;
    } cases[] = {{"2S23", true, "sfx/SWORD_SLASH", 2},
                 {"1C7", true, "sfx/SWORD_CLASH", 1},
                 {"2P11", false, "sfx/PUNCH", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker);
        h.Seconds(3);  // the last one's effects are over
        // The marker names the god who is struck, so the striker, whose weapon matters here, is
        // the other one.
        tg::GodData* striker = c.side == 1 ? bc->godData2 : bc->godData1;
        tg::GodData* struck = bc->GodOfSide(c.side);
        striker->itemDataEquipWeapon = c.strikerArmed ? AnySword() : nullptr;
        // A fixed heart makes the outcome easy to compute, 200 - 23 = 177 for the first row, and
        // is large enough that no blow here is fatal.
        struck->SetHeart(200);
        const std::string spriteName = c.side == 1 ? "God1Sprite" : "God2Sprite";
        const int before = Played(c.sound);
        log->ProcessDamage(c.marker);
        h.Frames(1);
        // The slash and the mask come up at once, while the sound, the shake and the number wait a
        // moment. The check is therefore split into one right after the marker and one a quarter
        // of a second later.
        EXPECT_EQ(Shown("SwordHitEffect"), c.strikerArmed);
        EXPECT_EQ(Shown(c.side == 1 ? "God1HitMask" : "God2HitMask"), c.strikerArmed);
        EXPECT_EQ(Played(c.sound), before) << "the blow sounds a moment later";
        EXPECT_FALSE(Sprite(spriteName)->shaking);
        EXPECT_EQ(NumberShown(c.side), "<hidden>");
        h.Seconds(0.25);
        EXPECT_EQ(Played(c.sound), before + 1);
        EXPECT_TRUE(Sprite(spriteName)->shaking);
        EXPECT_EQ(NumberShown(c.side), std::string(c.marker).substr(2));
        h.Seconds(1.0);
        EXPECT_EQ(struck->GetHeart(), 200 - std::stoi(std::string(c.marker).substr(2)));
        // Disarmed again, so that in the next row, where the roles may swap, no weapon is left
        // over.
        striker->itemDataEquipWeapon = nullptr;
    }
}

TEST_F(BattleEffectsTest, AbsorbingAndRetreatingShowRecoveryParticlesAndAGreenNumber) {
    ASSERT_TRUE(StartPlayerBattle()) << h.lastError();
    h.Frames(2);
    auto recovery = [&](const std::string& name) {
        return h.Find(name)->GetBehaviour<tg::LifeRecoveryEffect>();
    };
    auto* number1 = h.Find("God1Number")->GetBehaviour<tg::NumberEffectController>();

    const int absorbs = Played("sfx/ABSORB");
    bc->godData1->SetHeart(100);
    // Read like a damage marker: side 1, letter A, amount 20, here gained by that god instead of
    // lost.
    parts.battle.log->ProcessSpecialAttack("1A20");
    h.Frames(1);
    EXPECT_EQ(Played("sfx/ABSORB"), absorbs + 1);
    EXPECT_TRUE(recovery("God1Recovery")->emitting());
    EXPECT_FALSE(recovery("God1Recovery")->looping());
    EXPECT_FALSE(recovery("God2Recovery")->emitting());
    h.Seconds(0.45);
    EXPECT_EQ(NumberShown(1), "20");
    EXPECT_EQ(number1->textNumberMain->color, number1->recoveryColor);
    // Almost a second and a half after the marker, so a burst of one second has to be over.
    h.Seconds(1.0);
    EXPECT_FALSE(recovery("God1Recovery")->emitting()) << "once: a second of particles";

    // A retreat heals for as long as region flows back: the particles loop until it is done.
    tg::GodData* gd = bc->godData2;
    // Makes sure that there are at least the 30 regions the retreat asks for. The low heart set
    // next leaves room for the healing.
    gd->battlingRegionAmount = std::max(gd->battlingRegionAmount, 40);
    gd->SetHeart(10);
    bc->RetreatAndRecover(gd, 30, 0);
    h.Frames(1);
    EXPECT_TRUE(recovery("God2Recovery")->looping());
    // Past the one second of a single burst, so particles still coming show that this one really
    // loops.
    h.Seconds(1.2);
    EXPECT_TRUE(recovery("God2Recovery")->emitting());
    // The gauge stays halted while the regions flow back. The wait is capped at 200 frames, and
    // the assertion after it tells a finished retreat from one that ran into the cap.
    for (int i = 0; i < 200 && bc->timeGaugeHalted; ++i) h.Frames(1);
    ASSERT_FALSE(bc->timeGaugeHalted);
    // One more frame gives the effect the chance to notice that the retreat is over and stop.
    h.Frames(1);
    EXPECT_FALSE(recovery("God2Recovery")->emitting());
    EXPECT_EQ(NumberShown(2), "30");
}

TEST_F(BattleEffectsTest, TheParalysisMarkerJittersWhileTheGodIsParalysed) {
    ASSERT_TRUE(StartPlayerBattle()) << h.lastError();
    h.Frames(2);
    Node* marker = h.Find("God2Paralyzed");
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->ActiveInHierarchy());
    auto* para = marker->GetBehaviour<tg::ParalyzeEffectController>();
    // Let the gauges run: the enemy is paralysed for a long while.
    for (int i = 0; i < 600 && !marker->ActiveInHierarchy(); ++i) {
        // Set again in every frame, so the paralysis cannot run out before the marker has been
        // seen.
        bc->godData2->paralyzedCount = 10000;
        h.Frames(1);
        // When the commands come up the player attacks, which keeps the battle from waiting for a
        // choice and lets the gauges run on.
        if (parts.battle.commandButtons->showing) bc->OnButtonAttack();
    }
    ASSERT_TRUE(marker->ActiveInHierarchy());
    int odd = 0, even = 0;
    for (int f = 0; f < 30; ++f) {
        h.Frames(1);
        const double t = h.runtime.time().time;
        // The same parity rule as in the test of the marker alone, now with the runtime's clock:
        // with 0.1 seconds per frame, a time of 12.34 is frame 123, which is odd.
        const bool isOdd = static_cast<int64_t>(std::trunc(t / para->frameSec)) % 2 != 0;
        (isOdd ? odd : even)++;
        EXPECT_EQ(para->leftPart->localPosition, isOdd ? para->leftPartPos1 : para->leftPartPos2);
        EXPECT_EQ(para->rightPart->localPosition,
                  isOdd ? para->rightPartPos1 : para->rightPartPos2);
    }
    // Both parities must occur within the 30 frames; otherwise the marker could stand still and
    // still pass.
    EXPECT_GT(odd, 0);
    EXPECT_GT(even, 0);
}

TEST_F(BattleEffectsTest, ANewGodSlotOtherThanTheFirstFightsWithTheMacedoniaSprite) {
    ASSERT_TRUE(StartPlayerBattle()) << h.lastError();
    tg::GodData* g2 = bc->godData2;
    for (const tg::GOD image : {tg::GOD::NEWGOD_2, tg::GOD::NEWGOD_5, tg::GOD::NONE}) {
        // The picture is changed while the battle is on, and the screen has two frames to follow.
        // The sprite is looked up again each time instead of being kept from before.
        g2->imageGod = image;
        h.Frames(2);
        SCOPED_TRACE(tg::ToName(image));
        auto* img = h.Find("God2Sprite")->ShapeAs<talvenor::engine::ImageShape>();
        EXPECT_EQ(img->image, "sprite/MACEDONIA");
        EXPECT_TRUE(img->flipX) << "still faces the enemy";
        // The sprite records the requested slot, not Macedonia, although that is the picture it
        // shows.
        EXPECT_EQ(Sprite("God2Sprite")->god, image);
    }
    g2->imageGod = tg::GOD::NEWGOD_1;
    h.Frames(2);
    EXPECT_EQ(h.Find("God2Sprite")->ShapeAs<talvenor::engine::ImageShape>()->image,
              "sprite/NEWGOD_1");
}

TEST_F(BattleEffectsTest, TheBattleMusicFollowsTheDefendersOrigin) {
    ASSERT_TRUE(StartPlayerBattle()) << h.lastError();
    // The expected track is worked out from the origin of the invaded god, whoever that is in this
    // battle, and not from the player's.
    const tg::BGM expected = tg::BGMController::BattleBGMForOrigin(bc->invadedGD->originRegionID);
    EXPECT_EQ(h.audio.CurrentMusic(), tg::BGMController::AssetName(expected));
    EXPECT_GE(Played("sfx/BATTLE_START"), 1);
}

TEST_F(BattleEffectsTest, APlayerWhoChoseSilenceFightsInSilence) {
    p->mainBGM = tg::BGM::NONE;
    // Applied before the battle starts, so the main music is already silent and the battle must
    // not bring in a track of its own.
    gdc->PlayMainBGM();
    ASSERT_TRUE(StartPlayerBattle()) << h.lastError();
    EXPECT_FALSE(h.audio.IsMusicPlaying());
}

}  // namespace
