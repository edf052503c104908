#pragma once
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "game/battle/BattleSceneBuilder.h"
#include "game/world/Enums.h"
#include "game/world/MainSceneBuilder.h"

namespace talvenor::game {
class GodData;
}

namespace talvenor::sim {

// Sits in the simulated main scene in the player's place: confirms every announcement and
// result as soon as it opens, hands the player's god (if any) to the automatic player, and
// counts what happened.
class SimHost : public engine::Behaviour {
  public:
    struct GodStats {
        int32_t battlesFought = 0;
        int32_t battlesWon = 0;
        int32_t itemsFound = 0;
        int32_t colonizations = 0;
    };

    game::MainSceneParts world;
    game::BattleSceneParts battle;
    game::GAME_LEVEL level = game::GAME_LEVEL::NORMAL;
    game::GOD playerGod = game::GOD::NONE;
    // Rests for ever in the player's seat when nobody plays, so that the world's time flows.
    game::GodData* standIn = nullptr;

    std::vector<GodStats> stats;  // by god value
    int32_t battles = 0;

    void Start() override;
    void Update(float dt) override;

  private:
    void NewWorld();
    void ConfirmDialogs();
    void CountChanges();
    void DrivePlayer(float dt);

    std::vector<game::COMMAND> lastCommand_;
    std::vector<game::GOD> lastOwner_;
};

}  // namespace talvenor::sim
