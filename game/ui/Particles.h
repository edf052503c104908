#pragma once
#include <cstdint>

namespace talvenor::engine {
class Node;
}  // namespace talvenor::engine

namespace talvenor::game {

// Particles that drift and fade; an effect made of them removes itself when they are gone.
void EmitBurst(engine::Node* node, int count, float speed, float life, float size, uint32_t seed);
void StepParticles(engine::Node* node, float dt);

}  // namespace talvenor::game
