/*
 * Looks up, removes and places the region objects of the table. The lookups ask the scene on each
 * call instead of keeping a list, so they need no upkeep when objects come and go. Removal marks
 * an object as destroying before handing it to the scene, and both the expanding lookup and
 * DestroyChildren skip marked objects, so a repeated call does not destroy one twice. The two Show
 * methods share PlaceExpandable and differ in the owner and in whether the range is fixed.
 */
#include "game/world/ChronologyTableController.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Log.h"
#include "game/world/GameDataController.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"
#include "game/world/SlidingButton.h"

namespace talvenor::game {

using engine::Log;

void ChronologyTableController::Awake() {
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
}

void ChronologyTableController::UpdateOccupyingGodByYear() {
    // Before the controller has started, its column list is still empty.
    std::vector<RegionData*> columns;
    if (gdc && !gdc->regionDataArray.empty())
        columns = gdc->regionDataArray;
    else
        columns = scene()->FindBehaviours<RegionData>();
    // Every column is updated before the flags are read, so the total reflects this pass. With no
    // columns at all, all_of yields true.
    for (RegionData* rd : columns) rd->UpdateOccupyingGodByYearList();
    allRegionsOccupied = std::all_of(columns.begin(), columns.end(),
                                     [](const RegionData* rd) { return rd->isAllOccupied; });
}

std::vector<OccupiedRegionController*> ChronologyTableController::GetAllNormalORCList() const {
    return NormalGodORCs(*scene());
}

std::vector<OccupiedRegionController*> ChronologyTableController::GetAllExpandingORCList() const {
    std::vector<OccupiedRegionController*> list;
    for (OccupiedRegionController* orc : scene()->FindBehaviours<OccupiedRegionController>())
        if (orc->IsExpandingObject() && !orc->destroying) list.push_back(orc);
    return list;
}

// Without game data there is no player god to ask for, so the list is empty.
std::vector<OccupiedRegionController*> ChronologyTableController::GetPlayerORCList() const {
    if (!gdc) return {};
    return GetORCList(gdc->playerGod);
}

std::vector<OccupiedRegionController*> ChronologyTableController::GetORCList(GOD god) const {
    return NormalGodORCs(*scene(), god);
}

// The member function pointer kind decides which children go, so one loop serves both callers.
// Children without a region controller or of another kind stay, and a null parent means there is
// nothing to do.
void ChronologyTableController::DestroyChildren(engine::Node* parent,
                                                bool (OccupiedRegionController::*kind)() const) {
    if (!parent) return;
    for (const auto& child : parent->children()) {
        auto* orc = child->GetBehaviour<OccupiedRegionController>();
        if (!orc || !(orc->*kind)() || orc->destroying) continue;
        orc->destroying = true;
        scene()->Destroy(child.get());
    }
}

void ChronologyTableController::DestroyAllORToChooseFrom() {
    DestroyChildren(ORToChooseFromParentObj, &OccupiedRegionController::IsChooseObject);
}

void ChronologyTableController::DestroyAllBattleFieldORC() {
    DestroyChildren(parentBattleField, &OccupiedRegionController::IsBattleFieldObject);
}

// Searches the whole scene, not one parent, so it finds expanding objects wherever they hang. The
// list is gathered before the loop, so destroying does not disturb the iteration.
void ChronologyTableController::DestroyAllExpandingORs() {
    for (OccupiedRegionController* orc : GetAllExpandingORCList()) {
        orc->destroying = true;
        scene()->Destroy(orc->node());
    }
}

// The tap is logged even when orcExpandable is not set; only the placing is skipped.
void ChronologyTableController::PlaceExpandable(const OccupiedRegionController& orcChoose,
                                                int32_t tapped_year, bool range_fixed, GOD owner) {
    Log::Info(fmt::format("Touched Choose Object: {} at year {}", orcChoose.label(), tapped_year));
    if (orcExpandable)
        orcExpandable->Expandable_SetSizeAndPosition(orcChoose, tapped_year, range_fixed, owner);
}

void ChronologyTableController::ShowExpandableRegion(const OccupiedRegionController& orcChoose,
                                                     int32_t tapped_year) {
    // The range is left open here, and the button to fix it is shown afterwards. Without game data
    // the owner is NONE.
    PlaceExpandable(orcChoose, tapped_year, false, gdc ? gdc->playerGod : GOD::NONE);
    if (fixColonizeRegionButtonCtr) fixColonizeRegionButtonCtr->Show();
}

void ChronologyTableController::ShowCreatedNewGodRegion(const OccupiedRegionController& orcChoose,
                                                        int32_t tapped_year) {
    // The player's own created god: no player's god is set while its territory is chosen.
    PlaceExpandable(orcChoose, tapped_year, true, GOD::NEWGOD_1);
}

}  // namespace talvenor::game
