/*
 * Steps the node's particles first and checks them after, so the node is destroyed in the very
 * frame its last particle goes; a node without a particle shape goes at once.
 */
#include "game/ui/EffectAutoDestroy.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/ui/Particles.h"

namespace talvenor::game {

void EffectAutoDestroy::Update(float dt) {
    StepParticles(node(), dt);
    auto* ps = node()->ShapeAs<engine::ParticleShape>();
    if (!ps || ps->particles.empty()) scene()->Destroy(node());
}

}  // namespace talvenor::game
