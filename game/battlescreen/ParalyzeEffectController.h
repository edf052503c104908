#pragma once
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Types.h"

namespace talvenor::engine {
class Node;
class Scene;
}  // namespace talvenor::engine

namespace talvenor::game {

// The paralysis marker: two sparks either side of a god that jump between two stands every
// `frameSec` of game time while the marker is shown.
class ParalyzeEffectController : public engine::Behaviour {
  public:
    engine::Node* leftPart = nullptr;
    engine::Node* rightPart = nullptr;
    engine::Vec3 leftPartPos1, leftPartPos2;
    engine::Vec3 rightPartPos1, rightPartPos2;
    float frameSec = 0.07f;
    int32_t pos_factor = 0;

    void Update(float dt) override;
    // Where the parts stand at game time `t`.
    void Place(double t);

    // The marker under `parent` at `pos`: a label and the two sparks, hidden.
    static ParalyzeEffectController* Build(engine::Scene& scene, engine::Node* parent,
                                           const std::string& name, engine::Vec3 pos,
                                           const std::string& label, engine::Color labelColor);
};

}  // namespace talvenor::game
