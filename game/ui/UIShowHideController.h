#pragma once
#include "engine/Behaviour.h"
#include "engine/Types.h"
#include "game/world/Enums.h"

namespace talvenor::game {

class GameDataController;

// A layer that belongs to one game mode: on screen in that mode, parked far below otherwise.
class UIShowHideController : public engine::Behaviour {
  public:
    GAME_MODE showGameMode = GAME_MODE::MAIN;
    GameDataController* gdc = nullptr;

    void Start() override;
    void Update(float dt) override;
    static engine::Vec3 HidePosition(GAME_MODE mode);

  private:
    engine::Vec3 showPosition_;
};

}  // namespace talvenor::game
