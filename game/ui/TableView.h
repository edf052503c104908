#pragma once
#include "engine/Scene.h"

namespace talvenor::game {

struct WorldParts;
class PinchInOut;
class FlickMove;
class ForceMove;
class TouchDetector;
class TableBoundaries;
class YearsPositionController;
class RegionNamesLController;
class TerritoryLabels;

struct TableViewParts {
    engine::Node* tableObj = nullptr;    // moves and zooms
    engine::Node* tableParts = nullptr;  // the drawn table, its child
    engine::Node* topBar = nullptr;
    engine::Node* bottomBar = nullptr;
    engine::Node* leftBar = nullptr;
    engine::Node* rightBar = nullptr;
    TableBoundaries* boundaries = nullptr;
    PinchInOut* pinch = nullptr;
    FlickMove* flick = nullptr;
    ForceMove* forceMove = nullptr;
    TouchDetector* touch = nullptr;
    YearsPositionController* years = nullptr;
    RegionNamesLController* regionNames = nullptr;
    TerritoryLabels* labels = nullptr;
};

struct TableViewLayout {
    float topPanelHeight = 150;     // canvas units above the table (panels and the names row)
    float bottomPanelHeight = 120;  // canvas units below it
    float yearColumnWidth = 66;
    float namesRowHeight = 34;
};

// Puts the world the main-scene builder made on screen: the table object that zooms and drags,
// the column backgrounds and year grid, the year labels, the row of region names, the middle
// names, the background picture, the edge markers, the god names on large territories, and the
// behaviours that move the table and turn taps into actions.
TableViewParts BuildTableView(engine::Scene& scene, const WorldParts& world, bool inJapanese,
                              const TableViewLayout& layout = {});

}  // namespace talvenor::game
