#pragma once
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Types.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class Node;
}

namespace talvenor::game {

// One god's battle sprite. The art faces right; a sprite faces its enemy by mirroring, and
// reels from a blow by swinging sideways a few times around where it stood.
class CharacterSpriteController : public engine::Behaviour {
  public:
    GOD god = GOD::NONE;
    // Which way the authored picture faces.
    bool facingRight = true;
    bool battleLeftPos = false;
    bool shaking = false;
    float direction = 1;
    float pre_shake_x = 0;
    int32_t shake_count = 0;
    engine::Vec3 vec3;

    // The swing speed and how far past the start a swing turns, in the sprite's units per second
    // and units. The screen draws the 192-pixel art about two world units tall, so it sets both a
    // hundredfold.
    float shakeSpeed = 6;
    float shakeReach = 0.05f;
    static constexpr int32_t kSwings = 4;

    void Update(float dt) override;

    void FaceRight();
    void FaceLeft();
    void Shake(float wait_sec, bool left_position);
    // The node that draws the picture, and where it stands under its parent.
    engine::Node* GetSpriteRenderer() const;
    engine::Vec3 GetSRlocalPosition() const;

  private:
    engine::Routine ShakeAfter(float wait_sec);
    void SetMirrored(bool mirrored);
    engine::RoutineId pending_ = 0;
};

// Makes battle sprites by god image. Gods without art of their own fight as Macedonia.
class CharacterSpritesController : public engine::Behaviour {
  public:
    // The picture's size on the battle screen.
    engine::Vec2 spriteSize{200, 200};
    // Shake speed and reach for every sprite made here (see CharacterSpriteController).
    float shakeSpeed = 6;
    float shakeReach = 0.05f;

    CharacterSpriteController* InstantiateSpriteObj(GOD god, engine::Node* parentObj);
    // "sprite/ROMAN_EMP", or the Macedonia sprite for a god without art.
    static std::string SpriteImageOf(GOD god);
};

}  // namespace talvenor::game
