#pragma once
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Types.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class Node;
class Scene;
}  // namespace talvenor::engine

namespace talvenor::game {

// A damage or recovery number that pops up over a god: it appears at one marker, rises quickly
// to another, stays a moment and fades. Four dark copies a little off each way outline it, so
// it reads over any sky or sprite.
class NumberEffectController : public engine::Behaviour {
  public:
    engine::Node* numberObject = nullptr;
    engine::Node* textNumberMain = nullptr;
    engine::Node* textNumberLeft = nullptr;
    engine::Node* textNumberRight = nullptr;
    engine::Node* textNumberHigher = nullptr;
    engine::Node* textNumberLower = nullptr;
    engine::Node* initialPosObj = nullptr;
    engine::Node* destPosObj = nullptr;
    engine::Color damageColor{1, 0.36f, 0.24f, 1};
    engine::Color recoveryColor{0.5f, 1, 0.48f, 1};
    engine::Color backTextColor{0.1f, 0.05f, 0.03f, 1};
    bool moving = false;
    float d_time = 0;
    float new_y = 0;
    engine::Vec3 vec3;

    static constexpr float kRiseSpeed = 650;
    static constexpr float kHoldSecs = 0.5f;
    static constexpr float kFadeSecs = 1;

    void Update(float dt) override;

    void StartNumberEffect(int32_t number, NUMBER_EFFECT num_effect, float wait_sec);
    void SetNumber(int32_t number);
    bool fading() const { return fading_; }

    // Builds a hidden number under `parent`: the number node with its five texts, and the two
    // position markers `initial` and `dest` (in parent units).
    static NumberEffectController* Build(engine::Scene& scene, engine::Node* parent,
                                         const std::string& name, engine::Vec3 initial,
                                         engine::Vec3 dest, float fontSize, int order);

  private:
    engine::Routine Run(float wait_sec);
    void SetAlpha(float a);
    bool fading_ = false;
    float alpha_ = 1;
};

}  // namespace talvenor::game
