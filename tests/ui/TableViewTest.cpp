/*
 * Tests touch handling on the chronology table: tapping a rectangle, turning a tap into a year,
 * dragging, programmatic moves and zoom. The fixture builds the table from bare marker nodes for
 * its edges, the screen limits and the corners, and each test adds the one or two behaviours it
 * needs and wires the markers in. Input goes either through harness helpers or through hand-made
 * input snapshots, where a test has to look at the table in the middle of a gesture. Positions are
 * compared in world units, because the table node moves and scales under its parts.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "game/gods/GodData.h"
#include "game/gods/SceneGods.h"
#include "game/ui/FlickMove.h"
#include "game/ui/ForceMove.h"
#include "game/ui/PinchInOut.h"
#include "game/ui/TouchDetector.h"
#include "game/world/BattleFlow.h"
#include "game/world/DialogRegistry.h"
#include "game/world/GameDataController.h"
#include "game/world/OccupiedRegionController.h"
#include "tests/harness/Harness.h"

using namespace talvenor;
using namespace talvenor::game;
using engine::Node;
using engine::Vec2;
using talvenor::testing::Harness;

namespace {

// A battle flow that reports nothing going on. Tests switch the inherited battling field to
// imitate a fight.
struct FakeBattle : BattleFlow {
    bool ACommandButtonIsShowing() const override { return false; }
    bool IsHalted() const override { return false; }
    bool MsgOutputInProgress() const override { return false; }
    bool IsFighting(const GodData&) const override { return false; }
};

// A table of 7.83 x 10.01 units whose top-left corner starts at world (-2, 4.5), under a top
// panel edge at y = 4 and above a bottom one at y = -4, right of a year column ending at x = -2.2.
struct TableView : ::testing::Test {
    Harness h;
    GameDataController* gdc = nullptr;
    GodData* player = nullptr;
    GodData* athens = nullptr;
    Node* table = nullptr;
    Node* parts = nullptr;
    Node *topBar = nullptr, *bottomBar = nullptr, *leftBar = nullptr, *rightBar = nullptr;
    Node *topBoundary = nullptr, *bottomBoundary = nullptr, *leftBoundary = nullptr,
         *topRight = nullptr, *bottomLeft = nullptr;
    DialogRegistry dialogs;
    FakeBattle battle;
    std::vector<GodData*> opened;

    // The position is relative to the parent: markers under parts move with the table, while those
    // made with a null parent stay fixed in the world.
    Node* Marker(const char* name, Node* parent, float x, float y) {
        Node* n = h.scene().CreateNode(name, parent);
        n->localPosition = {x, y, 0};
        return n;
    }
    // Adds an occupied region with a collider centred on its node. A null god gives a region owned
    // by NONE, as candidate strips need. The smaller z is, the earlier a tap hits the rectangle.
    OccupiedRegionController* Rect(const char* name, GodData* god, Vec2 localCentre, Vec2 size,
                                   float z) {
        Node* n = h.scene().CreateNode(name, parts);
        n->localPosition = {localCentre.x, localCentre.y, z};
        n->collider = engine::Rect{{0, 0}, size};
        auto* orc = h.scene().AddBehaviour<OccupiedRegionController>(n);
        orc->godData = god;
        orc->occupingGod = god ? god->god : GOD::NONE;
        return orc;
    }

    void SetUp() override {
        h.runtime.RegisterScene("Main", [this](engine::Scene& s) {
            gdc = s.AddBehaviour<GameDataController>(s.CreateNode("GameDataController"));
            SceneGods::InstallOn(*gdc);
            player = s.AddBehaviour<GodData>(s.CreateNode("ROMAN_EMP"));
            player->god = GOD::ROMAN_EMP;
            athens = s.AddBehaviour<GodData>(s.CreateNode("ATHENS"));
            athens->god = GOD::ATHENS;
            gdc->playerGod = GOD::ROMAN_EMP;
        });
        h.runtime.LoadScene("Main");
        // Everything below is created after loading, straight in the running scene, so the frame
        // at the end of SetUp is the first one it sees.
        engine::Scene& s = h.scene();
        table = s.CreateNode("ChronologyTableObj");
        parts = s.CreateNode("ChronologyTablePartsObj", table);
        parts->localPosition = {-2, 4.5f, 0};
        topBar = Marker("topBar", parts, 0, 0);
        // Years -500 to 500 are 1001 rows; at 0.01 units each they make the height of 10.01.
        bottomBar = Marker("bottomBar", parts, 0, -10.01f);
        leftBar = Marker("leftBar", parts, 0, 0);
        rightBar = Marker("rightBar", parts, 7.83f, 0);
        topBoundary = Marker("topBoundary", nullptr, 0, 4);
        bottomBoundary = Marker("bottomBoundary", nullptr, 0, -4);
        leftBoundary = Marker("leftBoundary", nullptr, -2.2f, 0);
        topRight = Marker("topRightCorner", nullptr, 2.8125f, 5);
        bottomLeft = Marker("bottomLeftCorner", nullptr, -2.8125f, -5);
        // Tap handling asks these two whether a dialog is open or a battle is running, so they are
        // linked before a touch detector exists.
        gdc->mBoxesCtr = &dialogs;
        gdc->nonPlayerBC = &battle;
        h.Frames(1);
    }

    TouchDetector* AddTouch() {
        auto* td = h.scene().AddBehaviour<TouchDetector>(h.scene().CreateNode("TouchDetector"));
        td->topBarObj = topBar;
        td->bottomBarObj = bottomBar;
        // Records the god instead of opening a box, so tests can count the taps that got through
        // and see whose they were.
        td->openGodDataBox = [this](GodData* g) { opened.push_back(g); };
        h.Frames(1);
        return td;
    }
    // Only wires the nodes. The caller may still change fields such as dragEnabled, and runs a
    // frame before using it.
    FlickMove* AddFlick() {
        auto* f = h.scene().AddBehaviour<FlickMove>(h.scene().CreateNode("FlickMove"));
        f->tableObj = table;
        f->topBarObj = topBar;
        f->bottomBarObj = bottomBar;
        f->leftBarObj = leftBar;
        f->rightBarObj = rightBar;
        f->topBoundaryObj = topBoundary;
        f->bottomBoundaryObj = bottomBoundary;
        f->leftBoundaryObj = leftBoundary;
        f->topRightCorner = topRight;
        return f;
    }
    Vec2 World(const Node* n) const { return n->WorldPosition().xy(); }
};

}  // namespace

TEST_F(TableView, OnlyAShortTapOnARectangleOpensItsGod) {
    AddTouch();
    Rect("athens", athens, {2, -2}, {0.5f, 0.5f}, 0);
    // The table is not scaled here, so the local centre can be added to the world position as it
    // is: (-2, 4.5) + (2, -2) = (0, 2.5).
    const Vec2 at = World(parts) + Vec2{2, -2};
    struct Case {
        double hold;
        size_t opened;
    };
    // The limit for a short tap lies between 0.2 and 0.3 s; holding longer opens nothing.
    for (const Case& c : {Case{0.2, 1}, Case{0.3, 0}, Case{1.1, 0}}) {
        opened.clear();
        h.TapWorld(at, c.hold);
        EXPECT_EQ(opened.size(), c.opened) << c.hold;
    }
}

TEST_F(TableView, TapsAreIgnoredUnderADialogOrDuringAnotherPairsBattle) {
    AddTouch();
    Rect("athens", athens, {2, -2}, {0.5f, 0.5f}, 0);
    const Vec2 at = World(parts) + Vec2{2, -2};
    dialogs.messageBoxOpen = true;
    h.TapWorld(at, 0.1);
    EXPECT_TRUE(opened.empty());
    dialogs.messageBoxOpen = false;
    battle.battling = true;
    h.TapWorld(at, 0.1);
    EXPECT_TRUE(opened.empty());
    battle.battling = false;
    // The same tap with both obstacles gone. It shows that the taps above failed because of them
    // and not because they missed.
    h.TapWorld(at, 0.1);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(TableView, ACandidateStripIsFoundUnderOverlappingObjects) {
    AddTouch();
    Rect("athens", athens, {2, -2}, {0.5f, 0.5f}, -1);  // nearer, so hit first
    auto* strip = Rect("strip", nullptr, {2, -2}, {0.2f, 2}, 0);
    // This flag marks the region as a candidate strip; its god is null, so it could not open a
    // god's box.
    strip->chooseObject = true;
    h.Frames(1);
    // While the player is choosing where to expand, the search goes on past the first hit, so the
    // strip is found behind the nearer region of athens.
    player->commandInProgress = COMMAND::EXPAND_CHOOSING;
    engine::LogCapture log;
    h.TapWorld(World(parts) + Vec2{2, -2}, 0.1);
    EXPECT_TRUE(log.Contains("Showing expandable object"));
    EXPECT_TRUE(opened.empty());

    // Outside colonization choosing only the first hit counts: the god, not the strip.
    player->commandInProgress = COMMAND::NONE;
    // The message from the first tap would otherwise still satisfy the search.
    log.Clear();
    h.TapWorld(World(parts) + Vec2{2, -2}, 0.1);
    EXPECT_FALSE(log.Contains("Showing expandable object"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], athens);
}

TEST_F(TableView, TappedYearFollowsTheFormula) {
    auto* td = AddTouch();
    const float top = World(topBar).y, bottom = World(bottomBar).y;
    struct Case {
        float t;  // 0 at the top bar, 1 at the bottom bar
        int32_t year;
    };
    // The year is t * 1000 - 500 with the fraction cut off toward zero. 0.0015 gives -498.5 and so
    // -498, where rounding down would give -499; 0.9995 gives 499.5 and so 499, not 500.
    for (const Case& c : {Case{0, -500}, Case{0.5f, 0}, Case{0.0015f, -498}, Case{0.9995f, 499}})
        EXPECT_EQ(td->GetTapPointYear({0, top + (bottom - top) * c.t}), c.year) << c.t;
    engine::LogCapture log;
    h.TapWorld({-2.6f, 4.8f}, 0.1);  // above the table: nothing there
    EXPECT_TRUE(log.Contains("No hit collider at tap point = "));
}

TEST_F(TableView, DraggingKeepsVisibleEdgesAndSnapsBack) {
    auto* f = AddFlick();
    // Top edge in view (4.5 > 4 is not: move the table down so its top bar sits below the edge).
    table->localPosition = {0.2f, -0.6f, 0};  // top bar at y 3.9, left bar at x -1.8: both in view
    h.Frames(1);
    // The drag rule tested below applies only to edges in view, so the test stops here if the top
    // bar is not seen.
    ASSERT_TRUE(f->topBarIsVisible);
    // Set once more in case the frame just run has moved the table, so that the drag starts from
    // known numbers.
    table->localPosition = {0.2f, -0.6f, 0};
    const Vec2 from = h.runtime.camera().WorldToScreen({0, 0});
    const Vec2 to = h.runtime.camera().WorldToScreen({-0.3f, -1});  // down and left
    const float yBefore = table->localPosition.y;
    // Drag without releasing: check the position mid-drag.
    engine::InputSnapshot down;
    down.pointerPosition = from;
    down.pointerPressed = down.pointerHeld = true;
    h.runtime.SetInput(down);
    h.runtime.Frame(1 / 60.f, 0);
    engine::InputSnapshot move;
    move.pointerPosition = to;
    move.pointerHeld = true;
    h.runtime.SetInput(move);
    h.runtime.Frame(1 / 60.f, 0);
    EXPECT_FLOAT_EQ(table->localPosition.y, yBefore);  // may not pull the top edge further in
    // 0.2 - 0.3 = -0.1: the sideways part of the drag is applied in full, although the downward
    // part is refused.
    EXPECT_NEAR(table->localPosition.x, -0.1f, 1e-4);  // sideways is free
    engine::InputSnapshot up;
    up.pointerPosition = to;
    // Releasing lets the table snap. Its left bar, at -2 - 0.1 = -2.1, has come inside the
    // boundary at -2.2 and is pulled back to it.
    up.pointerReleased = true;
    h.runtime.SetInput(up);
    h.runtime.Frame(1 / 60.f, 0);
    h.Frames(2);
    // Snapped: the top bar sits 0.01 below the top boundary, the left bar on the left one.
    EXPECT_NEAR(World(topBar).y, World(topBoundary).y - 0.01f, 2e-3);
    EXPECT_NEAR(World(leftBar).x, World(leftBoundary).x, 2e-3);

    // Dragged far up past the bottom edge: released, the bottom bar sits on the bottom boundary.
    h.Drag(h.runtime.camera().WorldToScreen({0, 0}), h.runtime.camera().WorldToScreen({0, 4}), 0.2);
    // After the snap the bottom bar lies near 3.99 - 10.01 = -6.02, so the drags, 4 and then 8
    // units long, carry it well past the boundary at -4.
    h.Drag(h.runtime.camera().WorldToScreen({0, -4}), h.runtime.camera().WorldToScreen({0, 4}),
           0.2);
    h.Frames(2);
    EXPECT_NEAR(World(bottomBar).y, World(bottomBoundary).y, 2e-3);
}

TEST_F(TableView, ProgrammaticMoveStopsAtTwoEdgesNearACorner) {
    auto* f = AddFlick();
    // Turns off dragging by pointer; the component is still needed, because ForceMove reaches the
    // edges through it.
    f->dragEnabled = false;
    auto* m = h.scene().AddBehaviour<ForceMove>(h.scene().CreateNode("ForceMove"));
    m->flickMove = f;
    m->tableObj = table;
    h.Frames(1);
    // The table's top-left corner: far beyond both the top and the left edge.
    m->ForceMoveTo(World(parts).x - 3, World(parts).y + 3);
    h.Seconds(3);
    EXPECT_FALSE(m->moving);
    // count must reach at least 2 here, one for each edge met. A move into a corner would
    // otherwise have no reachable target and never end.
    EXPECT_GE(m->count, 2);

    // A move that meets only one edge still arrives on the other axis.
    table->localPosition = {0, 0, 0};
    // Lets both components see the reset position before the next move begins.
    h.Frames(2);
    m->ForceMoveTo(0, 3);  // straight up: only the top edge is met
    h.Seconds(3);
    EXPECT_FALSE(m->moving);
}

TEST_F(TableView, ZoomStaysWithinItsLimits) {
    auto* z = h.scene().AddBehaviour<PinchInOut>(h.scene().CreateNode("PinchInOut"));
    z->tableObj = table;
    z->ChronologyTablePartsObj = parts;
    z->leftBar = leftBar;
    z->rightBar = rightBar;
    z->topRight = topRight;
    z->bottomLeft = bottomLeft;
    h.Frames(1);
    // The smallest scale makes the table exactly as wide as the space between the corners: 5.625 /
    // 7.83 is about 0.718.
    EXPECT_NEAR(z->vMin, (2.8125f * 2) / 7.83f, 1e-5);
    // More wheel steps than needed, so the result shows the limit and not the size of one step.
    for (int i = 0; i < 60; ++i) h.Wheel(1);
    EXPECT_FLOAT_EQ(z->v, 3);
    EXPECT_FLOAT_EQ(table->localScale.x, 3);
    for (int i = 0; i < 120; ++i) h.Wheel(-1);
    EXPECT_TRUE(z->ScaleIsMin());

    // Zooming around the pointer leaves the point under it in place.
    z->v = 1;
    // Assigning the field alone does not scale the table; ApplyZoom carries the value over to it.
    z->ApplyZoom();
    const Vec2 screen{300, 400};
    engine::InputSnapshot in;
    in.pointerPosition = screen;
    in.wheel = 1;
    const Vec2 worldBefore = h.runtime.camera().ScreenToWorld(screen);
    // Turns the world point under the pointer into table coordinates by taking off the origin of
    // the parts and dividing by the scale.
    const Vec2 localBefore{(worldBefore.x - World(parts).x) / table->localScale.x,
                           (worldBefore.y - World(parts).y) / table->localScale.y};
    h.runtime.SetInput(in);
    h.runtime.Frame(1 / 60.f, 0);
    // The camera stays put, so the same world point is used again; only the table's origin and
    // scale are read anew. If zoom did not shift the table, this point would drift away from the
    // pointer.
    const Vec2 localAfter{(worldBefore.x - World(parts).x) / table->localScale.x,
                          (worldBefore.y - World(parts).y) / table->localScale.y};
    EXPECT_NEAR(localAfter.x, localBefore.x, 1e-4);
    EXPECT_NEAR(localAfter.y, localBefore.y, 1e-4);
}
