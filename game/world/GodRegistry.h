#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Types.h"
#include "game/world/Enums.h"

namespace talvenor::game {

class GodData;
class RegionData;

// What the world's own objects read of one god: the table draws its rectangles in its colours and
// blinks them for a battle, and the controller asks where the player's god's command stands and
// which music is its own.
struct GodView {
    GOD god = GOD::NONE;
    COMMAND commandInProgress = COMMAND::NONE;
    engine::Color color{1, 1, 1, 1};
    engine::Color blinkColor{1, 1, 1, 1};
    bool battleBlinking = false;
    BGM mainBGM = BGM::NONE;
};

// The gods of the scene, for the world that does not know what a god is: the controller's god
// lookups, lists and fan-outs hand their work to it, and so do the rules among gods (the free
// created-god slot, the colour a created god borrows from a dead one). The gods implement it
// (`SceneGods`), installed on the controller by whoever builds the scene. Each operation means
// what the controller's method of the same name says.
class GodRegistry {
  public:
    virtual ~GodRegistry() = default;

    virtual GodData* GetGodData(GOD god) const = 0;
    virtual std::vector<GodData*> GetGodDataList() const = 0;
    virtual std::vector<GodData*> GetGodDataListWithoutNewGod() const = 0;
    virtual std::vector<GodData*> GetLiveGodDataList() const = 0;
    virtual std::vector<GodData*> GetDeadGodDataListForColor() const = 0;
    virtual GodData* GetNextAvailableNewGodData() const = 0;
    virtual bool SetNewGodDataColor(GodData* new_gd) = 0;
    virtual std::vector<std::string> GetGodNameList() const = 0;

    virtual void UpdateAllGodOriginRegion() = 0;
    virtual void UpdateAllGodRegionAmount() = 0;
    virtual void UpdateAllGodRegionAmountOriginAndBonusParameters() = 0;
    virtual void UpdateAllGodSwordAmount() = 0;
    virtual void BattleBlinkOff() = 0;

    virtual GodView ViewOf(const GodData& gd) const = 0;
    virtual std::string NameTextOf(const GodData& gd) const = 0;
    // How many years the god reaches into the column when it colonizes there.
    virtual int32_t YearsColonizable(const GodData& gd, const RegionData& rd) const = 0;
};

}  // namespace talvenor::game
