/*
 * Scatters particles from a node's origin in pseudo-random directions and moves them in straight
 * lines until their life runs out. EmitBurst adds to the particles already there, and
 * StepParticles has to be called with each frame's time to move and remove them.
 */
#include "game/ui/Particles.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace talvenor::game {

void EmitBurst(engine::Node* node, int count, float speed, float life, float size, uint32_t seed) {
    auto* ps = node->ShapeAs<engine::ParticleShape>();
    if (!ps) {
        // Any other shape the node had is replaced.
        node->shape = engine::ParticleShape{};
        ps = node->ShapeAs<engine::ParticleShape>();
    }
    // A tiny fixed hash keeps effects deterministic without drawing from the game's random.
    uint32_t s = seed * 2654435761u + 1;
    for (int i = 0; i < count; ++i) {
        s = s * 1664525u + 1013904223u;
        // The remainder runs from 0 to 6282, so the angle covers nearly a full turn in radians.
        const float angle = static_cast<float>(s % 6283) / 1000.0f;
        s = s * 1664525u + 1013904223u;
        // Speeds spread from half to just under the full value: 100 gives 50 to 99.95.
        const float v = speed * (0.5f + static_cast<float>(s % 1000) / 2000.0f);
        ps->particles.push_back(
            {{0, 0}, {std::cos(angle) * v, std::sin(angle) * v}, 0, life, size});
    }
}

void StepParticles(engine::Node* node, float dt) {
    auto* ps = node->ShapeAs<engine::ParticleShape>();
    if (!ps) return;
    for (auto& p : ps->particles) {
        p.age += dt;
        p.position = p.position + p.velocity * dt;
    }
    std::erase_if(ps->particles, [](const engine::Particle& p) { return p.age >= p.life; });
}

}  // namespace talvenor::game
