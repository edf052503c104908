#pragma once
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "game/world/Enums.h"

namespace talvenor::game {

// The program's version as it is stored: major * 100 + minor * 10 + patch.
inline constexpr int32_t kVersionNumber = TALVENOR_VERSION_NUMBER;

// Values carried from one scene to the next. It lives in the runtime's persistent scene, so scene
// loads leave it untouched; `GetOrCreateInterSceneParameters` makes the one instance.
class InterSceneParameters : public engine::Behaviour {
  public:
    int32_t version = kVersionNumber;
    std::string playerGodName;
    std::string playerGodOriginName;
    bool newGamePlus = false;
    GOD godForNewGamePlus = GOD::NONE;
    GOD lastPlayedGodInOldAutosave = GOD::NONE;
};

// The instance in the runtime's persistent scene. The first scene creates it, fresh: the god of an
// old automatic save is only known after this run's migration has looked for one.
InterSceneParameters& GetOrCreateInterSceneParameters(engine::Runtime& runtime);

}  // namespace talvenor::game
