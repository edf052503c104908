#include "game/battlescreen/CharacterSpritesController.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/ui/GameAssets.h"

namespace talvenor::game {

void CharacterSpriteController::SetMirrored(bool mirrored) {
    if (auto* img = node()->ShapeAs<engine::ImageShape>()) img->flipX = mirrored;
}

void CharacterSpriteController::FaceRight() {
    SetMirrored(!facingRight);
}

void CharacterSpriteController::FaceLeft() {
    SetMirrored(facingRight);
}

engine::Node* CharacterSpriteController::GetSpriteRenderer() const {
    return node();
}

engine::Vec3 CharacterSpriteController::GetSRlocalPosition() const {
    return node()->localPosition;
}

void CharacterSpriteController::Shake(float wait_sec, bool left_position) {
    battleLeftPos = left_position;
    if (pending_ != 0) StopRoutine(pending_);
    pending_ = StartRoutine(ShakeAfter(wait_sec));
}

engine::Routine CharacterSpriteController::ShakeAfter(float wait_sec) {
    if (wait_sec > 0) co_await engine::WaitSeconds(wait_sec);
    pending_ = 0;
    engine::Log::Info("Shake initiated");
    // A blow that lands while the sprite still reels from the last one swings around the same
    // place; taking the start from mid-swing would walk the god away a little every time.
    if (!shaking) pre_shake_x = node()->localPosition.x;
    shake_count = 0;
    direction = battleLeftPos ? -1.0f : 1.0f;
    shaking = true;
}

void CharacterSpriteController::Update(float dt) {
    if (!shaking) return;
    vec3 = node()->localPosition;
    vec3.x += direction * shakeSpeed * dt;
    // The left sprite first swings away from its enemy, to the left; the right one mirrors it.
    const float away = battleLeftPos ? -1.0f : 1.0f;
    const float offset = (vec3.x - pre_shake_x) * away;  // > 0: on the away side of the start
    if (direction == away && offset > shakeReach) {
        direction = -away;
    } else if (direction == -away && offset < 0) {
        direction = away;
        ++shake_count;
    }
    if (shake_count >= kSwings) {
        vec3.x = pre_shake_x;
        shaking = false;
    }
    node()->localPosition = vec3;
}

std::string CharacterSpritesController::SpriteImageOf(GOD god) {
    return "sprite/" + ImageGodOf(static_cast<int>(god));
}

CharacterSpriteController* CharacterSpritesController::InstantiateSpriteObj(
    GOD god, engine::Node* parentObj) {
    engine::Node* n = scene()->CreateNode("CharacterSprite", parentObj);
    n->localPosition = {0, 0, 0};
    n->localScale = {1, 1};
    n->shape = engine::ImageShape{SpriteImageOf(god), spriteSize};
    if (parentObj) {
        n->layer = parentObj->layer;
        n->order = parentObj->order;
    }
    auto* sprite = scene()->AddBehaviour<CharacterSpriteController>(n);
    sprite->god = god;
    sprite->shakeSpeed = shakeSpeed;
    sprite->shakeReach = shakeReach;
    return sprite;
}

}  // namespace talvenor::game
