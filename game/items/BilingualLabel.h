#pragma once
#include <string>

#include "engine/Behaviour.h"

namespace talvenor::game {

class GameDataController;

// A fixed text in both languages. Dialogs are built before the scene knows its language, so the
// text is chosen while the scene runs.
class BilingualLabel : public engine::Behaviour {
  public:
    std::string textJPN;
    std::string textENG;
    GameDataController* gdc = nullptr;

    void Start() override;
    void Update(float dt) override;
};

}  // namespace talvenor::game
