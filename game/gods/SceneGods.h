#pragma once
#include "game/world/GodRegistry.h"

namespace talvenor::game {

class GameDataController;

// The gods of the controller's scene, searched at each call: a god made or destroyed a moment ago
// is seen. The inert NONE object is in no list and found by no lookup.
class SceneGods final : public GodRegistry {
  public:
    explicit SceneGods(GameDataController& gdc) : gdc_(gdc) {}

    // Gives `gdc` its gods; every scene with gods is built with this.
    static void InstallOn(GameDataController& gdc);

    GodData* GetGodData(GOD god) const override;
    std::vector<GodData*> GetGodDataList() const override;
    std::vector<GodData*> GetGodDataListWithoutNewGod() const override;
    std::vector<GodData*> GetLiveGodDataList() const override;
    std::vector<GodData*> GetDeadGodDataListForColor() const override;
    GodData* GetNextAvailableNewGodData() const override;
    bool SetNewGodDataColor(GodData* new_gd) override;
    std::vector<std::string> GetGodNameList() const override;

    void UpdateAllGodOriginRegion() override;
    void UpdateAllGodRegionAmount() override;
    void UpdateAllGodRegionAmountOriginAndBonusParameters() override;
    void UpdateAllGodSwordAmount() override;
    void BattleBlinkOff() override;

    GodView ViewOf(const GodData& gd) const override;
    std::string NameTextOf(const GodData& gd) const override;
    int32_t YearsColonizable(const GodData& gd, const RegionData& rd) const override;

  private:
    GameDataController& gdc_;
};

}  // namespace talvenor::game
