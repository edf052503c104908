#pragma once
#include <vector>

#include "game/world/Enums.h"

namespace talvenor::engine {
class IRandom;
}

namespace talvenor::game {

class GameDataController;
class GodData;

// Deals out a new game: the player's national data from its four fixed parameters, and for every
// other living god a grade from the lottery with the parameters, gold, economy and heart that
// follow from it.
class NewGameSetup {
  public:
    // Roulette bounds of the parameter dialog: the first pass starts at 65 and wraps above 109.
    static constexpr int32_t kRouletteStart = 65;
    static constexpr int32_t kRouletteMax = 109;
    // What a counter stopped half-way through its first pass gives.
    static constexpr int32_t kMiddleOfRoulette = (kRouletteStart + kRouletteMax) / 2;
    static constexpr float kFirstNewGodCheckSecs = 1500;

    NewGameSetup(GameDataController& gdc, engine::IRandom& random) : gdc_(gdc), random_(random) {}

    // False, with an error in the log and no god graded, when the player's god is not alive.
    bool InitializeGame();
    bool InitializeNonPlayerGodData();
    void InitializeData(GodData& gd, GRADE grade);
    void InitializeNationalDataAccordingToParameters(GodData& gd);
    // The player's god in a New Game Plus: economy and heart follow from the carried parameters
    // as in a new game; the gold carried is kept within its maximum; the rest stays as loaded.
    void InitializePlayerGodNationalParametersForNewGamePlus(GodData& gd);

    // The n - 1 grades handed out among n living gods, best first.
    static std::vector<GRADE> GradeList(int32_t liveGods);

    // A new game as `god` on `level` without the dialogs: the four parameters as a roulette stopped
    // in the middle gives them, then everything the start button does up to main mode. False when
    // the god cannot be played (no such god in the scene, or it holds no territory).
    bool StartQuickNewGame(GOD god, GAME_LEVEL level);

  private:
    bool NewGamePlus() const;
    GameDataController& gdc_;
    engine::IRandom& random_;
};

}  // namespace talvenor::game
