#pragma once
#include "engine/Types.h"
#include "game/world/Enums.h"

namespace talvenor::game {

class GodData;
class ItemData;

// What a god's tick asks of the main scene around it: showing a finding, the player's turn-end
// presentation (sound, tutorial, bottom message, automatic save), scrolling the table and the
// game-over check. The main scene implements it on one of its behaviours; a god finds it at scene
// start and does without it when the scene has none (tools, tests, the headless simulation).
class GodSceneEvents {
  public:
    virtual ~GodSceneEvents() = default;

    // The player's search has ended; item is what was found, or null.
    virtual void ShowSearchResult(GodData& /*player*/, ItemData* /*item*/) {}
    // The player's command `finished` has just ended and gold and swords are refreshed: play the
    // notification (not after REST or SEARCH), offer the tutorial and reset the bottom message.
    // The god saves the game itself right after this, through the game data controller.
    virtual void OnPlayerTurnEnd(GodData& /*player*/, COMMAND /*finished*/) {}
    // The automatic save after the player's turn was refused by the device store (no space, no
    // permission...). The previous save is whole, but this turn would not come back on resume, so
    // the player has to hear of it.
    virtual void OnAutoSaveFailed() {}
    // Scroll the table view so that `pos` is centred.
    virtual void ForceMoveTo(engine::Vec2 /*pos*/) {}
    // A colonization or a battle has just completed; the main scene decides whether the game
    // ended. True when it started a game over or a game cleared.
    virtual bool CheckGameClearedGameOver() { return false; }
};

}  // namespace talvenor::game
