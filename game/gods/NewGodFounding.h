#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/world/Enums.h"

namespace talvenor::engine {
class IRandom;
}

namespace talvenor::game {

class GameDataController;
class GodData;

// A maximal run of blank years in one column.
struct BlankRun {
    REGION_ID rid = REGION_ID::NONE;
    int32_t fromYear = 0;
    int32_t toYear = 0;

    int32_t OccupiedYears() const { return toYear - fromYear; }
    // A neighbouring column over overlapping years, or the same column with touching years.
    bool IsAdjacentTo(const BlankRun& o) const;
    bool operator==(const BlankRun&) const = default;
};

// The game founding a god of its own on the blank part of the table: the countdown between
// attempts, the free slot, the colour and portrait a dead god lends, the territory, the values
// and the name. The main scene and the simulator both run it; it draws every random number
// through the random service it is given, so a seed founds the same gods.
class NewGodFounding {
  public:
    // Deals a god its four parameters, maxima, gold, economy and heart for a grade, as a new
    // game deals every rival (the new-game setup provides it).
    using DealGrade = std::function<void(GodData&, GRADE)>;

    static constexpr float kRestSecs = 3;
    static constexpr int32_t kNextAttemptMin = 15;
    static constexpr int32_t kNextAttemptMax = 119;

    NewGodFounding(GameDataController& gdc, engine::IRandom& random, DealGrade dealGrade)
        : gdc_(gdc), random_(random), dealGrade_(std::move(dealGrade)) {}

    // One frame of the countdown. It runs only in main mode on a table with blanks left, while
    // the player's god is busy and the world's time flows; when it runs out, `found` is asked
    // for a god and the next wait is drawn, whatever came of it. Returns the god founded.
    GodData* CountDown(float dt, const std::function<GodData*()>& found);
    GodData* CountDown(float dt) {
        return CountDown(dt, [this] { return CheckAndCreateNewGod(); });
    }

    // Founds a god in the first free slot, or nothing at all: no slot, colour, name or value
    // changes unless there is blank territory to give it.
    GodData* CheckAndCreateNewGod();

    // The blank runs in the table's column order, years ascending (occupancy as last refreshed).
    static std::vector<BlankRun> CollectBlankRuns(const GameDataController& gdc);
    // The territory a founded god takes from `runs`: the longest run (the first among equals),
    // every run next to it, then in one pass in order every run next to one already taken.
    static std::vector<BlankRun> ChooseTerritory(const std::vector<BlankRun>& runs);

    // Gives `gd` a name from the candidates of its origin's area that no live god bears; when
    // those are all taken, from the nearest areas' candidates. False (the name kept) only when
    // every candidate is taken.
    static bool ChangeToNewGodName(GodData& gd, const GameDataController& gdc,
                                   engine::IRandom& random);
    // The candidate list that an area's gods are named from, as text keys of Japanese/English
    // pairs.
    static std::vector<std::string> NameKeysOfArea(REGION area);

    // The dead god whose colour and portrait a god founded in `area` borrows: one of the same
    // area if any, else of a neighbouring area, else any. Null when none can lend.
    static GodData* PickColourDonor(const GameDataController& gdc, REGION area,
                                    engine::IRandom& random);

  private:
    GameDataController& gdc_;
    engine::IRandom& random_;
    DealGrade dealGrade_;
};

// The large area of a column (none for NONE or an unknown column).
REGION AreaOfRegion(const GameDataController& gdc, REGION_ID rid);
// Two areas are neighbours when a column of one borders a column of the other.
bool AreNeighbouringAreas(const GameDataController& gdc, REGION a, REGION b);

}  // namespace talvenor::game
