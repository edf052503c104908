#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Types.h"
#include "game/battle/BattleEffectsPlayer.h"

namespace talvenor::engine {
class Node;
class Scene;
}  // namespace talvenor::engine

namespace talvenor::game {

class BattleController;
class BattleScreenView;
class NumberEffectController;
class SpriteFader;

// Hearts and sparkles rising around a god whose heart recovers: once for a while, or on and on
// until stopped. The particles are laid out by a small hash of their own, so an effect never
// draws from the game's random numbers and a battle plays the same with or without a screen.
class LifeRecoveryEffect : public engine::Behaviour {
  public:
    engine::Node* hearts = nullptr;
    engine::Node* sparkles = nullptr;
    // Particles per second of each kind while emitting.
    float rate = 26;
    // Where they start around the god's centre, and how fast they rise.
    float halfWidth = 72;
    float startY = -70;
    float riseSpeed = 120;

    void Update(float dt) override;
    // Once for `sec` seconds (1 second when `sec` is 0).
    void Play(float sec);
    void StartLoop();
    void Stop();
    bool emitting() const { return looping_ || emitLeft_ > 0; }
    bool looping() const { return looping_; }
    size_t ParticleCount() const;
    // Two effects with different seeds never rise in step.
    void SetSeed(uint32_t s) { seed_ = s * 2654435761u + 0x9e3779b9u; }

  private:
    void Emit(engine::Node* n, std::vector<float>& base, float minSize, float maxSize);
    void Step(engine::Node* n, std::vector<float>& base, float dt);
    float Next();  // 0..1

    bool looping_ = false;
    float emitLeft_ = 0;
    float carry_ = 0;
    uint32_t seed_ = 0x9e3779b9u;
    std::vector<float> heartSizes_, sparkleSizes_;
};

// The battle screen's side of BattleEffectsPlayer: sword hits, shakes, pop-up numbers and the
// recovery particles, on the sprites the view keeps.
class BattleEffects : public engine::Behaviour, public BattleEffectsPlayer {
  public:
    struct SideFx {
        // The struck god's picture flushed red over the sprite.
        engine::Node* mask = nullptr;
        LifeRecoveryEffect* recovery = nullptr;
        NumberEffectController* number = nullptr;
    };

    BattleController* playerBC = nullptr;
    BattleScreenView* view = nullptr;
    std::array<SideFx, 2> sides;
    engine::Node* hitEffect = nullptr;
    SpriteFader* slash = nullptr;
    SpriteFader* flash = nullptr;
    engine::Color maskColor{1, 0.28f, 0.22f, 1};
    float maskAlpha = 0.7f;

    static constexpr float kHitShowSecs = 1;
    static constexpr float kHitMasksAfterFadeSecs = 0.5f;

    void LateUpdate(float dt) override;
    void OnDestroy() override;

    void ProcessSwordDamageEffect(int32_t side) override;
    void ShowSwordDamageEffect(int32_t side) override;
    void HideSwordDamageEffect(int32_t side) override;
    void ShakeSprite(int32_t side, float wait_sec) override;
    void StartNumberEffect(int32_t side, int32_t number, NUMBER_EFFECT num_effect,
                           float wait_sec) override;
    void PlayLifeRecoverEffect(int32_t side, float sec) override;
    void StartLifeRecoveryEffect(int32_t side) override;
    void StopLifeRecoveryEffect(int32_t side) override;

  private:
    engine::Routine SwordHit(int32_t side);
    SideFx* Fx(int32_t side);
    engine::RoutineId hit_ = 0;
    float hitTime_ = 0;
};

// The effects of the battle screen over `layer`, on the sprites of `view`, for `bc`. Call it
// once the view's sides have their sprite holders.
BattleEffects* BuildBattleEffects(engine::Scene& scene, engine::Node* layer, BattleScreenView* view,
                                  BattleController* bc);

}  // namespace talvenor::game
