/*
 * Looks in the persistent scene first and adds a node with the behaviour only when none is found,
 * so later calls return the same object.
 */
#include "game/world/InterSceneParameters.h"

#include "engine/Runtime.h"

namespace talvenor::game {

InterSceneParameters& GetOrCreateInterSceneParameters(engine::Runtime& runtime) {
    engine::Scene& persistent = runtime.persistentScene();
    if (auto* isp = persistent.FindBehaviour<InterSceneParameters>()) return *isp;
    engine::Node* node = persistent.CreateNode("InterSceneParameters");
    return *persistent.AddBehaviour<InterSceneParameters>(node);
}

}  // namespace talvenor::game
