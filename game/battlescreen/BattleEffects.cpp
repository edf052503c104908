/*
 * Shows sword hits, shakes, pop-up numbers and recovery particles on the battle screen.
 * BuildBattleEffects hangs a mask, particles and a number on each side's sprite holder, adds one
 * hit burst shared by both sides, and registers the result with the battle controller, whose calls
 * then name a side. A sword hit is a timed routine that switches nodes on and off, while
 * LateUpdate animates them from hitTime_, which the routine resets. Recovery particles run on
 * their own, emitted and aged in LifeRecoveryEffect::Update.
 */
#include "game/battlescreen/BattleEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/battle/BattleController.h"
#include "game/battlescreen/BattleScreenView.h"
#include "game/battlescreen/CharacterSpritesController.h"
#include "game/battlescreen/NumberEffectController.h"
#include "game/ui/SpriteFader.h"

namespace talvenor::game {

// ---------------------------------------------------------------------------------------------
// Recovery particles

float LifeRecoveryEffect::Next() {
    // A linear congruential step that relies on unsigned wraparound. The lowest bits of such a
    // generator repeat quickly, so 16 bits from higher up are used; dividing by 65535 makes both 0
    // and 1 possible results.
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>((seed_ >> 8) & 0xFFFF) / 65535.0f;
}

void LifeRecoveryEffect::Play(float sec) {
    // Ends a running loop as well: emission then stops after sec seconds. Zero or a negative sec
    // counts as 1 second.
    looping_ = false;
    emitLeft_ = sec > 0 ? sec : 1.0f;
}

void LifeRecoveryEffect::StartLoop() {
    looping_ = true;
}

void LifeRecoveryEffect::Stop() {
    // Only emission ends. Particles already in the air keep rising and shrinking in Update until
    // their life is over.
    looping_ = false;
    emitLeft_ = 0;
}

size_t LifeRecoveryEffect::ParticleCount() const {
    size_t n = 0;
    for (engine::Node* k : {hearts, sparkles})
        if (auto* ps = k ? k->ShapeAs<engine::ParticleShape>() : nullptr) n += ps->particles.size();
    return n;
}

void LifeRecoveryEffect::Emit(engine::Node* n, std::vector<float>& base, float minSize,
                              float maxSize) {
    auto* ps = n ? n->ShapeAs<engine::ParticleShape>() : nullptr;
    if (ps == nullptr) return;
    engine::Particle p;
    // x falls within halfWidth on either side and drifts inward by a quarter of its offset per
    // second: a particle at 72 moves at -18. With riseSpeed 120 the upward speed lies between 90
    // and 150.
    p.position = {(Next() * 2 - 1) * halfWidth, startY + Next() * 40};
    // Slower towards the edges, so the rising cloud narrows into a column over the god.
    p.velocity = {-p.position.x * 0.25f, riseSpeed * (0.75f + Next() * 0.5f)};
    p.life = 0.9f + Next() * 0.5f;
    const float size = minSize + Next() * (maxSize - minSize);
    // Born at size 0, and swollen by Step later. The full size goes into base, which must stay
    // index for index in line with the particle list.
    p.size = 0;
    ps->particles.push_back(p);
    base.push_back(size);
}

void LifeRecoveryEffect::Step(engine::Node* n, std::vector<float>& base, float dt) {
    auto* ps = n ? n->ShapeAs<engine::ParticleShape>() : nullptr;
    if (ps == nullptr) return;
    // Compacts both lists in place: survivors move down to keep, which never passes i, so no
    // unread entry is overwritten.
    size_t keep = 0;
    for (size_t i = 0; i < ps->particles.size(); ++i) {
        engine::Particle p = ps->particles[i];
        p.age += dt;
        if (p.age >= p.life) continue;
        p.position = p.position + p.velocity * dt;
        // Swell in, then shrink away: particles share one colour, so size does the fading.
        const float grow = std::min(1.0f, p.age / 0.15f);
        const float shrink = std::min(1.0f, (p.life - p.age) / 0.4f);
        // Always computed from the stored full size, since scaling p.size itself would compound
        // frame after frame. With a life of 1 second, a particle has half its size at age 0.075
        // (grow 0.5) and again at age 0.8 (shrink 0.2 / 0.4).
        p.size = base[i] * grow * shrink;
        ps->particles[keep] = p;
        base[keep] = base[i];
        ++keep;
    }
    ps->particles.resize(keep);
    base.resize(keep);
}

void LifeRecoveryEffect::Update(float dt) {
    Step(hearts, heartSizes_, dt);
    Step(sparkles, sparkleSizes_, dt);
    if (!emitting()) {
        // Drops the leftover fraction, so the next effect starts its count from zero.
        carry_ = 0;
        return;
    }
    // Keeps the fraction of a particle between frames. At rate 26 and 60 frames a second each
    // frame adds about 0.43, so the third reaches 1.3, emits one heart and one sparkle, and
    // carries 0.3 on.
    carry_ += rate * dt;
    while (carry_ >= 1) {
        carry_ -= 1;
        Emit(hearts, heartSizes_, 18, 30);
        Emit(sparkles, sparkleSizes_, 10, 18);
    }
    if (!looping_) emitLeft_ = std::max(0.0f, emitLeft_ - dt);
}

// ---------------------------------------------------------------------------------------------
// The effects player

BattleEffects::SideFx* BattleEffects::Fx(int32_t side) {
    // Side 1 is index 0 and any other value is index 1, so the result is never null, though the
    // parts in it may be.
    return &sides[side == 1 ? 0 : 1];
}

void BattleEffects::OnDestroy() {
    // Clears the controller's pointer only if it still points here, so a newer effects player that
    // took the place is left registered.
    if (playerBC && playerBC->battleEffects == this) playerBC->battleEffects = nullptr;
}

void BattleEffects::ShowSwordDamageEffect(int32_t side) {
    // Lights the struck side's mask and switches the other off in the same pass, in case an
    // interrupted hit left it on.
    for (int i = 0; i < 2; ++i)
        if (sides[i].mask) sides[i].mask->SetActive((side == 1) == (i == 0));
}

void BattleEffects::HideSwordDamageEffect(int32_t side) {
    if (SideFx* fx = Fx(side); fx->mask) fx->mask->SetActive(false);
}

void BattleEffects::ProcessSwordDamageEffect(int32_t side) {
    // A second blow restarts the hit; the first one's end must not hide the second's mask.
    if (hit_ != 0) StopRoutine(hit_);
    hit_ = StartRoutine(SwordHit(side));
}

engine::Routine BattleEffects::SwordHit(int32_t side) {
    ShowSwordDamageEffect(side);
    const BattleScreenView::Side* vs = view ? &view->sides[side == 1 ? 0 : 1] : nullptr;
    if (hitEffect) {
        // The burst belongs to the layer rather than to a holder, so the holder's position and the
        // sprite's offset are added up. This lands right as long as the holder's parent shares the
        // layer's coordinates.
        engine::Vec3 at =
            vs && vs->spriteHolder ? vs->spriteHolder->localPosition : hitEffect->localPosition;
        if (vs && vs->spriteCtr) {
            const engine::Vec3 local = vs->spriteCtr->GetSRlocalPosition();
            at.x += local.x;
            at.y += local.y;
        }
        hitEffect->localPosition = at;
        hitEffect->SetActive(true);
        hitTime_ = 0;
        if (flash) flash->Show();
        if (slash) slash->Slash();
    }
    co_await engine::WaitSeconds(kHitShowSecs);
    if (flash) flash->FadeOut();
    if (slash) slash->FadeOut();
    co_await engine::WaitSeconds(kHitMasksAfterFadeSecs);
    // Both masks go, whichever side was struck. This comes 1.5 seconds after the hit began, when
    // LateUpdate has faded the mask to nothing.
    HideSwordDamageEffect(1);
    HideSwordDamageEffect(2);
    if (hitEffect) hitEffect->SetActive(false);
    // Zero means no hit is running, so the next blow has no routine to stop.
    hit_ = 0;
}

void BattleEffects::ShakeSprite(int32_t side, float wait_sec) {
    if (view == nullptr) return;
    if (CharacterSpriteController* s = view->sides[side == 1 ? 0 : 1].spriteCtr)
        s->Shake(wait_sec, side == 1);
}

void BattleEffects::StartNumberEffect(int32_t side, int32_t number, NUMBER_EFFECT num_effect,
                                      float wait_sec) {
    if (NumberEffectController* n = Fx(side)->number)
        n->StartNumberEffect(number, num_effect, wait_sec);
}

void BattleEffects::PlayLifeRecoverEffect(int32_t side, float sec) {
    if (LifeRecoveryEffect* r = Fx(side)->recovery) r->Play(sec);
}

void BattleEffects::StartLifeRecoveryEffect(int32_t side) {
    if (LifeRecoveryEffect* r = Fx(side)->recovery) r->StartLoop();
}

void BattleEffects::StopLifeRecoveryEffect(int32_t side) {
    if (LifeRecoveryEffect* r = Fx(side)->recovery) r->Stop();
}

void BattleEffects::LateUpdate(float dt) {
    hitTime_ += dt;
    // The flash bursts open in a tenth of a second.
    if (flash && hitEffect && hitEffect->activeSelf()) {
        // Grows from 0.55 to full size: 0.775 after 0.05 seconds, 1 from 0.1 seconds on.
        const float s = 0.55f + 0.45f * std::min(1.0f, hitTime_ / 0.1f);
        flash->node()->localScale = {s, s};
    }
    if (view == nullptr) return;
    for (size_t i = 0; i < 2; ++i) {
        engine::Node* mask = sides[i].mask;
        const BattleScreenView::Side& vs = view->sides[i];
        if (mask == nullptr || !mask->activeSelf() || vs.sprite == nullptr) continue;
        // The mask is the struck god's own picture in red, so it follows the picture exactly.
        mask->localPosition = vs.sprite->localPosition;
        auto* from = vs.sprite->ShapeAs<engine::ImageShape>();
        auto* to = mask->ShapeAs<engine::ImageShape>();
        if (from && to) *to = *from;
        // It flickers and dies away over the time it is up.
        const float life = kHitShowSecs + kHitMasksAfterFadeSecs;
        const float left = std::max(0.0f, 1 - hitTime_ / life);
        const bool bright = static_cast<int>(hitTime_ / 0.07f) % 2 == 0;
        mask->color = maskColor;
        // Brightness alternates every 0.07 seconds under a linear fade. At 0.75 seconds left is
        // 0.5 and the step is 10, even, so alpha is 0.7 * 0.5 = 0.35; odd steps are cut to 0.45 of
        // that level.
        mask->color.a = maskAlpha * left * (bright ? 1.0f : 0.45f);
    }
}

// ---------------------------------------------------------------------------------------------
// Building

BattleEffects* BuildBattleEffects(engine::Scene& scene, engine::Node* layer, BattleScreenView* view,
                                  BattleController* bc) {
    engine::Node* root = scene.CreateNode("BattleEffects", layer);
    auto* fx = scene.AddBehaviour<BattleEffects>(root);
    fx->playerBC = bc;
    fx->view = view;
    if (bc) bc->battleEffects = fx;

    auto* sprites = scene.AddBehaviour<CharacterSpritesController>(root);
    // The art is about two world units tall at 200 canvas units.
    sprites->shakeSpeed = 600;
    sprites->shakeReach = 5;
    if (view) view->sprites = sprites;

    for (size_t i = 0; i < 2; ++i) {
        engine::Node* holder = view ? view->sides[i].spriteHolder : nullptr;
        // A side without a holder gets no mask, particles or number; the effect methods check for
        // each of these and do nothing.
        if (holder == nullptr) continue;
        const std::string n = i == 0 ? "God1" : "God2";
        BattleEffects::SideFx& side = fx->sides[i];

        engine::Node* mask = scene.CreateNode(n + "HitMask", holder);
        // This picture is only a start: while the mask shows, LateUpdate copies the sprite's own
        // image shape over it.
        mask->shape = engine::ImageShape{"sprite/MACEDONIA", sprites->spriteSize};
        mask->order = holder->order + 1;
        mask->SetActive(false);
        side.mask = mask;

        engine::Node* rec = scene.CreateNode(n + "Recovery", holder);
        auto* recovery = scene.AddBehaviour<LifeRecoveryEffect>(rec);
        // Seeds 1 and 2, so the two gods' clouds differ yet come out the same in every battle.
        recovery->SetSeed(static_cast<uint32_t>(i) + 1);
        auto particles = [&](const std::string& name, const std::string& image) {
            engine::Node* p = scene.CreateNode(name, rec);
            p->shape = engine::ParticleShape{image, {}};
            p->order = holder->order + 2;
            return p;
        };
        recovery->sparkles = particles("Sparkles", "fx/sparkle");
        recovery->hearts = particles("Hearts", "fx/heart");
        side.recovery = recovery;

        side.number = NumberEffectController::Build(scene, holder, n + "Number", {0, -10, 0},
                                                    {0, 72, 0}, 46, holder->order + 5);
    }

    // The sword hit: a burst where the blade lands and a streak that cuts across it.
    engine::Node* hit = scene.CreateNode("SwordHitEffect", layer);
    hit->order = 8;
    fx->hitEffect = hit;
    engine::Node* flashNode = scene.CreateNode("Flash", hit);
    flashNode->shape = engine::ImageShape{"fx/hit", {170, 170}};
    flashNode->order = 8;
    fx->flash = scene.AddBehaviour<SpriteFader>(flashNode);
    engine::Node* slashNode = scene.CreateNode("Slash", hit);
    slashNode->shape = engine::ImageShape{"fx/slash", {230, 230}};
    slashNode->order = 9;
    auto* slash = scene.AddBehaviour<SpriteFader>(slashNode);
    // Both markers are children of the hit node, so the streak's path moves with the burst to
    // whichever god is struck.
    slash->startMarker = scene.CreateNode("SlashStart", hit);
    slash->startMarker->localPosition = {-60, 60, 0};
    slash->endMarker = scene.CreateNode("SlashEnd", hit);
    slash->endMarker->localPosition = {30, -30, 0};
    slash->slashSpeed = 700;
    slash->fade_speed = 2.5f;
    fx->slash = slash;
    hit->SetActive(false);
    return fx;
}

}  // namespace talvenor::game
