#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Types.h"
#include "game/world/Enums.h"

namespace talvenor::game {

class GameDataController;

// Keeps the year labels at the screen's left, scrolling and zooming vertically with the table.
class YearsPositionController : public engine::Behaviour {
  public:
    engine::Node* yearLine = nullptr;  // a marker on the table at year -500
    engine::Node* chronologyTableObj = nullptr;
    float scale = 1;
    float labelX = 0;  // the column's own x (world)
    float baseFontSize = 0.13f;
    bool inJapanese = false;

    void Update(float dt) override;
    void RebuildLabels(int step);

  private:
    struct Label {
        engine::Node* node;
        int year;
    };
    std::vector<Label> labels_;
    int step_ = 0;
};

// The row of large region names: follows the table sideways and takes its horizontal zoom.
class RegionNamesLController : public engine::Behaviour {
  public:
    engine::Node* tablePartsPObj = nullptr;
    engine::Node* tableObj = nullptr;
    struct Name {
        engine::Node* band;  // the coloured band under the name (child of this row)
        engine::Node* text;  // the name (world node of its own, not stretched)
        float localCentreX;  // centre of the band in table units
        float initialCharSize;
    };
    std::vector<Name> names;

    void LateUpdate(float dt) override;
};

// A column's middle name: centred in the visible part of its column, never grows beyond 1.5 on
// screen.
class RegionNameMTextController : public engine::Behaviour {
  public:
    engine::Node* topBoundaryObj = nullptr;
    engine::Node* bottomBarObj = nullptr;
    engine::Node* bottomLeftCornerObj = nullptr;
    engine::Node* tableObj = nullptr;
    float initialCharSize = 0.1f;
    float baseAlpha = 0.3f;

    void LateUpdate(float dt) override;
};

// The background picture drifts at a third of the table's displacement.
class BackImageController : public engine::Behaviour {
  public:
    engine::Node* tableObj = nullptr;
    engine::Vec3 initialPos;
    engine::Vec2 screenCenterPos;
    engine::Vec2 tableCenterPos;

    void Start() override;
    void LateUpdate(float dt) override;
};

// Moves a panel out of the screen's unsafe strips (notches, system bars).
class SafeAreaBoundAdjuster : public engine::Behaviour {
  public:
    BOUNDARY_TYPE boudaryType = BOUNDARY_TYPE::TOP;
    engine::Node* panel = nullptr;
    engine::Vec3 originalPanelPos;
    engine::Rect lastSafeArea;
    float delta = 0;

    void Start() override;
    void Update(float dt) override;
};

// Places the fixed markers of the visible table area from the screen's size and the panels.
class TableBoundaries : public engine::Behaviour {
  public:
    engine::Node* topBoundary = nullptr;
    engine::Node* bottomBoundary = nullptr;
    engine::Node* leftBoundary = nullptr;
    engine::Node* topRightCorner = nullptr;
    engine::Node* bottomLeftCorner = nullptr;
    float topPanelHeight = 150;     // canvas units covered at the top
    float bottomPanelHeight = 120;  // canvas units covered at the bottom
    float yearColumnWidth = 64;     // canvas units

    void Awake() override { Place(); }
    void Update(float) override { Place(); }
    void Place();
};

}  // namespace talvenor::game
