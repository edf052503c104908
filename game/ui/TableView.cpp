/*
 * Builds the table's screen view in one pass and hands back pointers to its parts. Two frames are
 * kept apart: the content hangs under tableObj and moves and zooms with it, while the boundary
 * markers, the year strip, the names row and the background are created outside it. The boundaries
 * are placed first, the columns are laid from left to right, and the bars at the table's edges
 * follow from the summed width. The behaviours that move the table come last because they are
 * handed nodes from both frames, so the order of the steps matters.
 */
#include "game/ui/TableView.h"

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/WidgetUtil.h"
#include "game/ui/BackImageController.h"
#include "game/ui/FlickMove.h"
#include "game/ui/ForceMove.h"
#include "game/ui/LabelInk.h"
#include "game/ui/PinchInOut.h"
#include "game/ui/RegionNameMTextController.h"
#include "game/ui/RegionNamesLController.h"
#include "game/ui/TableBoundaries.h"
#include "game/ui/TerritoryLabels.h"
#include "game/ui/TouchDetector.h"
#include "game/ui/YearsPositionController.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/GameDataController.h"
#include "game/world/RegionData.h"
#include "game/world/WorldParts.h"
#include "game/world/WorldTexts.h"

namespace talvenor::game {

namespace {

using engine::Color;
using engine::Node;

constexpr float kYear = 0.01f;          // table units per year row
constexpr float kTableHeight = 10.01f;  // 1001 rows

// Layers of the table's drawing, back to front.
enum Layer {
    kBack = -10,
    kColumns = -5,
    kGrid = -4,
    kTerritory = 0,
    kNames = 2,
    kLabels = 4,
    kYearColumn = 6
};

const Color kInk = Color::FromRGBA8(58, 42, 30);
const Color kPaperA = Color::FromRGBA8(244, 234, 212);
const Color kPaperB = Color::FromRGBA8(236, 224, 198);

// The position is the box's centre in the parent's frame, so a column whose left edge is at x
// passes x + w / 2.
Node* Box(engine::Scene& s, const char* name, Node* parent, engine::Vec3 pos, engine::Vec2 size,
          Color c, int layer) {
    Node* n = s.CreateNode(name, parent);
    n->localPosition = pos;
    n->shape = engine::RectShape{size};
    n->color = c;
    n->layer = layer;
    return n;
}

Node* Marker(engine::Scene& s, const char* name, Node* parent, float x, float y) {
    Node* n = s.CreateNode(name, parent);
    n->localPosition = {x, y, 0};
    return n;
}

Color LargeAreaTint(REGION l) {
    // Soft tints per large area so the names row reads as bands.
    static const Color tints[] = {
        Color::FromRGBA8(196, 170, 130), Color::FromRGBA8(180, 160, 128),
        Color::FromRGBA8(170, 150, 120), Color::FromRGBA8(188, 164, 124),
        Color::FromRGBA8(176, 156, 132),
    };
    // Areas whose enum values differ by a multiple of 5 share a tint: 2 and 7 both take the third.
    // The value must not be negative, since it becomes an index.
    return tints[static_cast<int>(l) % 5];
}

}  // namespace

TableViewParts BuildTableView(engine::Scene& scene, const WorldParts& world, bool inJapanese,
                              const TableViewLayout& layout) {
    TableViewParts v;
    GameDataController* gdc = world.gdc;
    Node* content = world.ctc ? world.ctc->node() : scene.CreateNode("ChronologyTable");

    // Fixed markers of the visible area, placed from the screen every frame.
    Node* fixed = scene.CreateNode("TableBoundaries");
    v.boundaries = scene.AddBehaviour<TableBoundaries>(fixed);
    v.boundaries->topPanelHeight = layout.topPanelHeight;
    v.boundaries->bottomPanelHeight = layout.bottomPanelHeight;
    v.boundaries->yearColumnWidth = layout.yearColumnWidth;
    v.boundaries->topBoundary = Marker(scene, "topBoundary", fixed, 0, 0);
    v.boundaries->bottomBoundary = Marker(scene, "bottomBoundary", fixed, 0, 0);
    v.boundaries->leftBoundary = Marker(scene, "leftBoundary", fixed, 0, 0);
    v.boundaries->topRightCorner = Marker(scene, "topRightCorner", fixed, 0, 0);
    v.boundaries->bottomLeftCorner = Marker(scene, "bottomLeftCorner", fixed, 0, 0);
    // Needed now, after the sizes and markers are set: the code below reads the marker positions
    // at once to place the content, the year strip and the names row. Without it they would all
    // still read 0.
    v.boundaries->Place();

    v.tableObj = scene.CreateNode("ChronologyTableObj");
    // Whatever already hangs under the ctc's node comes along, so it moves and zooms with the
    // columns drawn here.
    content->SetParent(v.tableObj);
    v.tableParts = content;
    // The table's top-left corner starts at the top-left of the visible area.
    content->localPosition = {v.boundaries->leftBoundary->localPosition.x,
                              v.boundaries->topBoundary->localPosition.y - 0.01f, 0};

    // Columns, their separators and the century grid.
    float x = 0;
    float width = 0;
    // Total width in table units: breadths of 50 and 30 give 0.5 + 0.3 = 0.8. The grid lines and
    // the right bar need it.
    for (RegionData* rd : world.columns) width += rd->breadth * kYear;
    int index = 0;
    for (RegionData* rd : world.columns) {
        const float w = rd->breadth * kYear;
        Box(scene, "ColumnBack", content, {x + w / 2, -kTableHeight / 2, 0}, {w, kTableHeight},
            index % 2 ? kPaperB : kPaperA, kColumns);
        // Each column draws the line at its left edge only; the last right edge gets its own line
        // after the loop.
        Box(scene, "ColumnLine", content, {x, -kTableHeight / 2, 0}, {0.004f, kTableHeight},
            Color::FromRGBA8(150, 120, 90, 120), kGrid);

        // The column's middle name, centred in the visible part of the column.
        std::string m = GetRegionNameString(rd->regionM, inJapanese);
        if (rd->regionM == REGION::NONE) m = GetRegionNameString(rd->regionL, inJapanese);
        if (rd->regionS != REGION::NONE)
            m = GetRegionNameString(rd->regionS, inJapanese) + (inJapanese ? "" : " ") + m;
        Node* name = scene.CreateNode("RegionNameM", content);
        name->localPosition = {x + w / 2, -kTableHeight / 2, 0};
        engine::TextShape t;
        // Japanese stands one character a line and needs no wrap width, hence the 0 in the box;
        // English wraps at 90% of the column's width.
        t.text = inJapanese ? engine::StackCharacters(m) : m;
        t.fontSize = 0.1f;
        t.box = {inJapanese ? 0 : w * 0.9f, 0};
        // It crosses every territory of the column: a paper halo keeps it readable on all.
        t.outline = 0.006f;
        t.outlineColor = label_ink::kColumnNameHalo;
        name->shape = t;
        name->color = label_ink::kColumnName;
        name->layer = kNames;
        auto* mc = scene.AddBehaviour<RegionNameMTextController>(name);
        mc->topBoundaryObj = v.boundaries->topBoundary;
        mc->bottomLeftCornerObj = v.boundaries->bottomLeftCorner;
        mc->tableObj = v.tableObj;
        mc->initialCharSize = t.fontSize;
        x += w;
        ++index;
    }
    Box(scene, "ColumnLine", content, {width, -kTableHeight / 2, 0}, {0.004f, kTableHeight},
        Color::FromRGBA8(150, 120, 90, 120), kGrid);
    // Year -500 is at y 0, year 0 at -5 and year 500 at -10, one row above the table's lower edge.
    // Year 0 gets the thicker, darker line.
    for (int year = -500; year <= 500; year += 100) {
        const float y = -kYear * (year + 500);
        Box(scene, "CenturyLine", content, {width / 2, y, 0}, {width, year == 0 ? 0.012f : 0.005f},
            Color::FromRGBA8(120, 90, 60, year == 0 ? 170 : 90), kGrid);
    }

    // The bars mark the table's own edges and are children of the content, so they travel with it,
    // unlike the screen markers in boundaries.
    v.topBar = Marker(scene, "topBar", content, 0, 0);
    v.bottomBar = Marker(scene, "bottomBar", content, 0, -kTableHeight);
    v.leftBar = Marker(scene, "leftBar", content, 0, 0);
    v.rightBar = Marker(scene, "rightBar", content, width, 0);
    // The column names were made before the bottom bar existed, so they get it only now.
    for (const auto& n : content->children())
        if (n->name() == "RegionNameM")
            n->GetBehaviour<RegionNameMTextController>()->bottomBarObj = v.bottomBar;

    // Background paper, drifting slowly behind the table.
    Node* back = scene.CreateNode("BackImage");
    back->shape = engine::ImageShape{"ui/table_paper", {14, 14}};
    back->color = Color::FromRGBA8(255, 255, 255, 255);
    back->layer = kBack;
    auto* bic = scene.AddBehaviour<BackImageController>(back);
    bic->tableObj = v.tableObj;

    // The year column at the screen's left, over the table.
    const float left = v.boundaries->bottomLeftCorner->localPosition.x;
    const float yearW = v.boundaries->leftBoundary->localPosition.x - left;
    // Given no parent, it does not follow the table. The pinch behaviour is handed this node by
    // its name further down, so the two names must match.
    Box(scene, "YearBackWhite", nullptr, {left + yearW / 2, 0, 0}, {yearW, 20},
        Color::FromRGBA8(250, 246, 236), kYearColumn)
        ->raycastTarget = false;
    Node* years = scene.CreateNode("YearLabels");
    years->layer = kYearColumn;
    v.years = scene.AddBehaviour<YearsPositionController>(years);
    v.years->yearLine = v.topBar;
    v.years->chronologyTableObj = v.tableObj;
    v.years->labelX = left + 0.04f;
    v.years->inJapanese = inJapanese;
    v.years->baseFontSize = inJapanese ? 0.115f : 0.12f;

    // The row of large region names just above the table.
    Node* row = scene.CreateNode("RegionNamesL");
    // Canvas units go to pixels and then to world units: 34 units at scale 2 and 100 pixels per
    // unit make 0.68.
    const float rowH = layout.namesRowHeight * scene.runtime().canvasSpace().Scale() /
                       scene.runtime().camera().PixelsPerUnit();
    row->localPosition = {0, v.boundaries->topBoundary->localPosition.y + rowH / 2, 0};
    v.regionNames = scene.AddBehaviour<RegionNamesLController>(row);
    v.regionNames->tablePartsPObj = content;
    v.regionNames->tableObj = v.tableObj;
    v.regionNames->leftBoundary = v.boundaries->leftBoundary;
    v.regionNames->topRightCorner = v.boundaries->topRightCorner;
    // Neighbouring columns of one large region share a band. With breadths 30 and 20 in one region
    // and 40 in the next, the bands are 0.5 wide around 0.25 and 0.4 wide around 0.7. A region
    // whose columns are not adjacent gets a band for each run.
    float groupStart = 0, cursor = 0;
    for (size_t i = 0; i < world.columns.size(); ++i) {
        RegionData* rd = world.columns[i];
        cursor += rd->breadth * kYear;
        const bool last =
            i + 1 == world.columns.size() || world.columns[i + 1]->regionL != rd->regionL;
        if (!last) continue;
        const float w = cursor - groupStart;
        // The band is 0.01 narrower than its group, which leaves a gap between neighbours. Its
        // layer is above the territory names and below the year strip, so the strip covers what
        // reaches under it.
        Node* band = Box(scene, "RegionBand", row, {groupStart + w / 2, 0, 0},
                         {w - 0.01f, rowH * 0.9f}, LargeAreaTint(rd->regionL), kYearColumn - 1);
        Node* text = scene.CreateNode("RegionNameL");
        // The text is not a child of the row, so it takes the row's y itself. Its x stays 0 here;
        // the centre in table units goes into the names entry.
        text->localPosition = {0, row->localPosition.y, 0};
        engine::TextShape t;
        t.text = GetRegionNameString(rd->regionL, inJapanese);
        t.fontSize = rowH * 0.5f;
        t.bold = true;
        text->shape = t;
        text->color = kInk;
        text->layer = kYearColumn;
        RegionHeader header =
            RegionHeaderForms(std::string(ToName(rd->regionL)), inJapanese, t.text);
        v.regionNames->names.push_back({band, text, groupStart + w / 2, t.fontSize,
                                        std::move(header.forms), std::move(header.shortForm)});
        groupStart = cursor;
    }

    // God names on the territories large enough to carry them.
    Node* labels = scene.CreateNode("TerritoryLabels");
    v.labels = scene.AddBehaviour<TerritoryLabels>(labels);
    v.labels->ctc = world.ctc;
    v.labels->tableObj = v.tableObj;
    v.labels->topBoundary = v.boundaries->topBoundary;
    v.labels->bottomBoundary = v.boundaries->bottomBoundary;
    v.labels->leftBoundary = v.boundaries->leftBoundary;
    v.labels->inJapanese = inJapanese;

    // Moving the table and tapping it.
    Node* controls = scene.CreateNode("TableControls");
    // These behaviours share one node and are made in order of need: flick takes the pinch, and
    // forceMove takes the flick.
    v.pinch = scene.AddBehaviour<PinchInOut>(controls);
    v.pinch->tableObj = v.tableObj;
    v.pinch->ChronologyTablePartsObj = content;
    v.pinch->leftBar = v.leftBar;
    v.pinch->rightBar = v.rightBar;
    v.pinch->topRight = v.boundaries->topRightCorner;
    v.pinch->bottomLeft = v.boundaries->bottomLeftCorner;
    v.pinch->yearsBackWhiteImageSR = scene.Find("YearBackWhite");
    v.pinch->gdc = gdc;
    v.flick = scene.AddBehaviour<FlickMove>(controls);
    v.flick->gdc = gdc;
    v.flick->pinchInOut = v.pinch;
    v.flick->tableObj = v.tableObj;
    v.flick->topBarObj = v.topBar;
    v.flick->bottomBarObj = v.bottomBar;
    v.flick->leftBarObj = v.leftBar;
    v.flick->rightBarObj = v.rightBar;
    v.flick->topBoundaryObj = v.boundaries->topBoundary;
    v.flick->bottomBoundaryObj = v.boundaries->bottomBoundary;
    v.flick->leftBoundaryObj = v.boundaries->leftBoundary;
    v.flick->topRightCorner = v.boundaries->topRightCorner;
    v.forceMove = scene.AddBehaviour<ForceMove>(controls);
    v.forceMove->flickMove = v.flick;
    v.forceMove->tableObj = v.tableObj;
    v.touch = scene.AddBehaviour<TouchDetector>(controls);
    v.touch->gdc = gdc;
    v.touch->chronologyTableCtr = world.ctc;
    v.touch->topBarObj = v.topBar;
    v.touch->bottomBarObj = v.bottomBar;
    return v;
}

}  // namespace talvenor::game
