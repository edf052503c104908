#pragma once
#include <vector>

namespace talvenor::game {

class GameDataController;
class ChronologyTableController;
class GodData;
class ItemList;
class OccupiedRegionController;
class RegionData;

// The objects of a freshly built main scene, for tests and for the code that builds on it: the
// builder of the world makes them, the table view and the scene builders put them on screen.
struct WorldParts {
    GameDataController* gdc = nullptr;
    ChronologyTableController* ctc = nullptr;
    ItemList* itemList = nullptr;
    std::vector<RegionData*> columns;  // west to east
    std::vector<GodData*> gods;        // one per god value, in content order
    std::vector<OccupiedRegionController*> territory;
};

}  // namespace talvenor::game
