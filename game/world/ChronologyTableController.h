/*
 * Declares the scene behaviour through which other code reaches the rectangles on the table: it
 * hands them out as lists and has temporary ones shown or destroyed. The pointers start null and
 * no constructor takes them, so they need assigning before code relies on them.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Scene.h"
#include "game/world/Enums.h"

namespace talvenor::game {

// This header needs no more than pointers and references to these types; a source file that uses
// their members must include the full definitions.
class GameDataController;
class OccupiedRegionController;
class SlidingButton;

// Table-wide lists of rectangles, the removal of temporary ones and the refresh of occupancy.
class ChronologyTableController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    OccupiedRegionController* orcExpandable = nullptr;
    engine::Node* ORToChooseFromParentObj = nullptr;
    engine::Node* parentBattleField = nullptr;
    engine::Node* parentNormalORObject = nullptr;
    engine::NodeTemplate normalORCTemplate;
    engine::NodeTemplate chooseORCTemplate;
    engine::NodeTemplate battleFieldORCTemplate;
    SlidingButton* fixColonizeRegionButtonCtr = nullptr;
    SlidingButton* initiateBattleButtonCtr = nullptr;
    bool allRegionsOccupied = false;

    void Awake() override;

    void UpdateOccupyingGodByYear();
    // Returned by value, so the list is a snapshot that does not follow rectangles created or
    // destroyed later.
    std::vector<OccupiedRegionController*> GetAllNormalORCList() const;
    std::vector<OccupiedRegionController*> GetAllExpandingORCList() const;
    std::vector<OccupiedRegionController*> GetPlayerORCList() const;
    std::vector<OccupiedRegionController*> GetORCList(GOD god) const;
    void DestroyAllORToChooseFrom();
    void DestroyAllBattleFieldORC();
    void DestroyAllExpandingORs();
    void ShowExpandableRegion(const OccupiedRegionController& orcChoose, int32_t tapped_year);
    void ShowCreatedNewGodRegion(const OccupiedRegionController& orcChoose, int32_t tapped_year);

  private:
    void PlaceExpandable(const OccupiedRegionController& orcChoose, int32_t tapped_year,
                         bool range_fixed, GOD owner);
    // kind points to a const predicate of the controller, so one helper can serve several sorts of
    // rectangle.
    void DestroyChildren(engine::Node* parent, bool (OccupiedRegionController::*kind)() const);
};

}  // namespace talvenor::game
