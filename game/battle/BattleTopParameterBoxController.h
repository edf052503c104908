#pragma once
#include <string>

#include "engine/Behaviour.h"

namespace talvenor::game {

class GameDataController;
class BattleController;

// The box above the battle: names, title and each side's numbers.
class BattleTopParameterBoxController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    BattleController* playerBC = nullptr;
    std::string battleTitleJPN;
    std::string battleTitleENG;

    void Initialize();
};

}  // namespace talvenor::game
