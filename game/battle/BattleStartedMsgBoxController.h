#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "game/gods/BattleAnnouncement.h"

namespace talvenor::game {

class GameDataController;
class GodData;
class BattleController;

// Announces a battle chosen by an automatic god, whoever it is fought against. From the moment
// it opens, the controller that will fight the battle counts as battling, which holds the main
// time until the battle's result is confirmed.
class BattleStartedMsgBoxController : public engine::Behaviour, public BattleAnnouncement {
  public:
    GameDataController* gdc = nullptr;
    GodData* invadingGD = nullptr;
    GodData* invadedGD = nullptr;
    bool terrBattle = false;

    // Dialog state the screen draws from.
    bool isOpen = false;
    bool arrowLeftToRight = true;
    GodData* leftGD = nullptr;
    GodData* rightGD = nullptr;
    std::string msgJPN;
    std::string msgENG;

    void Open(GodData& invading_gd, GodData& invaded_gd, bool terr_battle) override;
    void OnButtonOK();

    // The controller that fights a battle with these two gods.
    BattleController* ControllerFor(const GodData* invading_gd, const GodData* invaded_gd) const;
};

}  // namespace talvenor::game
