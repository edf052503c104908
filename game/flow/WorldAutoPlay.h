#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "game/battle/BattleObjects.h"
#include "game/flow/WorldBuilder.h"
#include "game/world/Enums.h"

namespace talvenor::game {

class GodData;
class BattleController;
class BattleStartedMsgBoxController;
struct GameContent;

// Sits in a main scene that plays itself (the simulator, the spectator) in the player's place:
// deals the starting values, confirms every announcement and result as soon as it opens, hands
// the player's god (if any) to the automatic player, and counts what happened.
class WorldAutoPlay : public engine::Behaviour {
  public:
    struct GodStats {
        int32_t battlesFought = 0;
        int32_t battlesWon = 0;  // by the rule the battle's end announces
        int32_t itemsFound = 0;
        int32_t colonizations = 0;
    };

    WorldParts world;
    BattleParts battle;
    GAME_LEVEL level = GAME_LEVEL::NORMAL;
    GOD playerGod = GOD::NONE;
    // Rests for ever in the player's seat when nobody plays, so that the world's time flows.
    GodData* standIn = nullptr;

    std::vector<GodStats> stats;  // by god value
    // The gods the world founded, as they were on the day they appeared.
    struct Founding {
        GOD god = GOD::NONE;
        std::string nameEnglish;
        REGION_ID origin = REGION_ID::NONE;
        int32_t rectangles = 0;
        int32_t regionAmount = 0;
        int32_t fromYear = 0;
        double atSecs = 0;
    };
    std::vector<Founding> foundings;
    int32_t battles = 0;

    // How the game came out. The game ends when one god is left on a full table; for the
    // player's god it is over earlier if it disappears.
    enum class Outcome { UNRESOLVED, CLEARED, LOST };
    double playedSecs = 0;
    Outcome playerOutcome = Outcome::UNRESOLVED;
    double playerOutcomeSecs = 0;
    GOD survivor = GOD::NONE;  // the god left alone on a full table, once there is one
    double survivorSecs = 0;

    // Told of each battle as it is announced and as its result is confirmed, for a screen that
    // wants to show them.
    std::function<void(const BattleStartedMsgBoxController&)> onBattleAnnounced;
    std::function<void(const BattleController&, bool invaderWon)> onBattleResult;

    void Start() override;
    void Update(float dt) override;

  private:
    void NewWorld();
    void ConfirmDialogs();
    void CountChanges();
    void DrivePlayer(float dt);
    void CheckOutcome();
    void FoundNewGods(float dt);

    std::vector<COMMAND> lastCommand_;
    std::vector<GOD> lastOwner_;
};

}  // namespace talvenor::game

namespace talvenor::game {

// Builds a main scene that plays itself: the world from content, the battle objects, the
// stand-in in the player's seat and the auto-play host.
WorldAutoPlay* BuildAutoPlayWorld(engine::Scene& scene, const GameContent& content,
                                  GAME_LEVEL level, GOD playerGod);

}  // namespace talvenor::game
