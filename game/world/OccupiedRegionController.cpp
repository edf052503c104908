/*
 * Draws and tests one rectangle of the table: a region's column across and a span of years down.
 * Initialize looks up the region and god, settles the occupant, then places, colours and names the
 * node; with a screen, FixedUpdate follows changes after that. Flags decide the role: a rectangle
 * with none set is a god's territory and tracks its occupant and years, while the others blink and
 * may carry a frame. Region ID, occupant and years are the source; regionData, godData, colour and
 * position are derived from them and must be refreshed when they change.
 */
#include "game/world/OccupiedRegionController.h"

#include <cstdlib>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemData.h"
#include "game/world/MainSceneFlow.h"
#include "game/world/RegionData.h"

namespace talvenor::game {

using engine::Log;

namespace {

// Both ends count: 100 to 200 meets 200 to 300, but 100 to 199 does not.
bool IntervalsOverlap(int32_t a, int32_t b, int32_t c, int32_t d) {
    return c <= b && d >= a;
}

constexpr float kYearHeight = 0.01f;
constexpr float kBreadthUnit = 0.01f;
// Ends the column walk when the region is never reached, which could otherwise loop forever on a
// chain that goes round.
constexpr int32_t kMaxWalkSteps = 100;
constexpr float kMinBlinkAlpha = 0.2f;
constexpr float kMaxBlinkAlpha = 1.0f;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifecycle

void OccupiedRegionController::Awake() {
    sr = node();
    hasScreen_ = runtime().hasScreen;
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
}

void OccupiedRegionController::Start() {
    // Must be read before Initialize moves the node, because Hide returns to this place.
    initialPos = node()->localPosition;
    Initialize();
}

void OccupiedRegionController::FixedUpdate(float dt) {
    if (!hasScreen_) {
        // With no screen a rectangle is only its years: the model reads its place from them
        // (TablePosition), and colours and names are for the eye alone. The base callback takes
        // it off the fixed step for good.
        Behaviour::FixedUpdate(dt);
        return;
    }
    if (IsNormalGodORC()) {
        RefreshNormal();
    } else {
        Blink(dt);
        FollowOutline();
    }
}

void OccupiedRegionController::FollowOutline() {
    const bool framed = !destroying && (chooseObject || expandableObject || battleFieldObject);
    if (!framed) {
        if (outline_) outline_->SetActive(false);
        return;
    }
    // Made on first need and kept as a child, so it moves with the rectangle and is only switched
    // on and off afterwards.
    if (outline_ == nullptr) {
        outline_ = scene()->CreateNode("Outline", node());
        outline_->color = kOutlineColor;
        outline_->layer = node()->layer;
        outline_->order = kBattleFieldOrder + 1;
    }
    outline_->SetActive(true);
    // The frame is drawn in the table's units whatever the rectangle's own scale.
    const engine::Vec2 scale{node()->localScale.x, node()->localScale.y};
    if (scale.x <= 0 || scale.y <= 0) return;
    const float w = kPictureSize * scale.x + kOutlineWidth;
    const float h = std::max(kPictureSize * scale.y, kOutlineMinHeight) + kOutlineWidth;
    // Cancels the scale inherited from the parent: at a parent scale of 4 the child gets 0.25, so
    // the line keeps its width.
    outline_->localScale = {1 / scale.x, 1 / scale.y};
    outline_->shape = engine::RectShape{{w, h}, kOutlineWidth};
}

// Alpha may overshoot a limit by one step; it is then set back to the limit as the direction
// turns. Without the reset it could still lie outside on the next step and turn again.
void OccupiedRegionController::Blink(float dt) {
    float a = sr->color.a;
    if (a < kMinBlinkAlpha) {
        blink_factor = -blink_factor;
        a = kMinBlinkAlpha;
    } else if (a > kMaxBlinkAlpha) {
        blink_factor = -blink_factor;
        a = kMaxBlinkAlpha;
    }
    sr->color.a = a + blink_speed * dt * static_cast<float>(blink_factor);
}

void OccupiedRegionController::RefreshNormal() {
    // Placement walks the columns, so it is redone only when the years have changed.
    if (fromYear != fromYearBefore || toYear != toYearBefore) SetSizeAndPosition();
    fromYearBefore = fromYear;
    toYearBefore = toYear;

    // Territory changes hands by rewriting the occupant; follow it without searching every step.
    GodView god = gdc ? gdc->GetGodView(godData) : GodView{};
    if (godData && god.god != occupingGod && gdc) {
        godData = gdc->GetGodData(occupingGod);
        god = gdc->GetGodView(godData);
    }

    playerBlink =
        gdc && occupingGod == gdc->playerGod && gdc->msc && gdc->msc->ACommandButtonIsShowing();
    // Decided anew each step, so the normal colour returns by itself once neither reason to blink
    // holds.
    if (godData && (god.battleBlinking || playerBlink)) {
        sr->color = god.blinkColor;
    } else {
        sr->color = original_color;
        sr->color.a = kAlpha;
    }
}

// ---------------------------------------------------------------------------------------------
// Tests

bool OccupiedRegionController::ContainsYear(int32_t year) const {
    return fromYear <= year && year <= toYear;
}

bool OccupiedRegionController::OverlapInYears(const OccupiedRegionController& orc) const {
    return IntervalsOverlap(fromYear, toYear, orc.fromYear, orc.toYear);
}

bool OccupiedRegionController::IsSideBySideTo(const OccupiedRegionController& orc) const {
    return AreAdjacentRegions(occupiedRegionID, orc.occupiedRegionID) && OverlapInYears(orc);
}

// Tests the years just outside the other rectangle: 100 to 200 lies against 201 to 300 because it
// contains 200.
bool OccupiedRegionController::IsInTopOrBottomOf(const OccupiedRegionController& orc) const {
    return occupiedRegionID == orc.occupiedRegionID &&
           (ContainsYear(orc.fromYear - 1) || ContainsYear(orc.toYear + 1));
}

bool OccupiedRegionController::IsAdjasentTo(const OccupiedRegionController& orc) const {
    return IsSideBySideTo(orc) || IsInTopOrBottomOf(orc);
}

// An item already owned by a god does not count, and one year in common with the item's span is
// enough.
bool OccupiedRegionController::ContainsItem(const ItemData& item_data) const {
    return item_data.originRegionID == occupiedRegionID && item_data.ownerGod == GOD::NONE &&
           IntervalsOverlap(fromYear, toYear, item_data.fromYear, item_data.toYear);
}

int32_t OccupiedRegionController::GetOccupiedYears() const {
    return toYear - fromYear;
}

// Breadth 20 over 100 to 200 gives 20 * 100 = 2000, and GetRegionAmount turns the same product
// into 20.0.
int32_t OccupiedRegionController::GetArea() const {
    return regionData ? regionData->breadth * (toYear - fromYear) : 0;
}

float OccupiedRegionController::GetRegionAmount() const {
    if (!regionData) return 0;
    return static_cast<float>((toYear - fromYear) * regionData->breadth) / 100.0f;
}

// Gives 0 while a reference is missing, so the region and god must have been looked up first.
int32_t OccupiedRegionController::GetYearsColonizable() const {
    if (!regionData || !godData || !gdc) return 0;
    return gdc->GetYearsColonizable(*godData, *regionData);
}

// A rectangle marked as destroying stops being normal at once, which also takes it out of
// NormalGodORCs.
bool OccupiedRegionController::IsNormalGodORC() const {
    return !chooseObject && !expandableObject && !expandingObject && !destroying &&
           !battleFieldObject;
}

// ---------------------------------------------------------------------------------------------
// Operations

void OccupiedRegionController::FindReferences() {
    sr = node();
    if (!gdc) gdc = scene()->FindBehaviour<GameDataController>();
    if (!gdc) return;
    regionData = gdc->GetRegionDataFromRegionID(occupiedRegionID);
    godData = gdc->GetGodData(occupingGod);
    if (!godData) Log::Info("God data not found! GOD=" + ToName(occupingGod));
}

void OccupiedRegionController::Initialize() {
    FindReferences();

    // A later start is drawn above an earlier one; year -500 maps to order 0.
    if (IsNormalGodORC())
        sr->order = fromYear + 500;
    else if (battleFieldObject)
        sr->order = kBattleFieldOrder;
    else
        sr->order = kBackgroundOrder;

    // The chosen range is always the player's; a battle field wears the attacker's colour.
    if (expandableObject && gdc) {
        occupingGod = gdc->playerGod;
        godData = gdc->GetGodData(occupingGod);
    } else if (battleFieldObject && gdc) {
        occupingGod = attackingGod;
        godData = gdc->GetGodData(occupingGod);
    }

    SetSizeAndPosition();

    engine::Color c{1, 1, 1, 1};
    if (!chooseObject && godData && gdc) c = gdc->GetGodView(godData).color;
    c.a = kAlpha;
    sr->color = c;
    original_color = c;

    label_ = MakeLabel();
    node()->SetName(label_);
    if (hasScreen_ && !IsNormalGodORC()) FollowOutline();
}

std::string OccupiedRegionController::MakeLabel() const {
    const std::string base = fmt::format("{} {}-{}", ToName(occupiedRegionID), fromYear, toYear);
    if (chooseObject) return "ORC-Choose: " + base;
    if (expandingObject) return "ORC-Expanding: " + base;
    if (expandableObject) return "ORC-Expandable: " + base;
    if (battleFieldObject) return "ORC-Battle: " + base;
    return base + " " +
           (godData && gdc ? gdc->GetGodNameText(godData) : std::string("ORC: No god data"));
}

void OccupiedRegionController::SetSizeAndPosition() {
    occupiedYears = toYear - fromYear;
    // The cached region goes stale when occupiedRegionID is rewritten, so its ID is compared
    // before it is used.
    if (gdc && (!regionData || regionData->regionID != occupiedRegionID))
        regionData = gdc->GetRegionDataFromRegionID(occupiedRegionID);
    const std::optional<Placement> p = PlacementFromYears();
    if (!p) return;
    sr->localScale = p->scale;
    sr->localPosition = {p->position.x, p->position.y, sr->localPosition.z};
}

// Gives the column's left edge by walking rightward from the starting column and adding the
// breadth of each one passed: breadths of 20 and 30 before it give 0.2 + 0.3 = 0.5. The controller
// must not be null; PlacementFromYears checks that first.
std::optional<float> OccupiedRegionController::ColumnOffsetX() const {
    float x = 0;
    REGION_ID rid = REGION_ID::NORTH_AFRICA_COAST;
    for (int32_t steps = 0; rid != occupiedRegionID; ++steps) {
        if (steps >= kMaxWalkSteps) return std::nullopt;
        rid = gdc->GetRegionIDInRight(rid);
        RegionData* rd_this = gdc->GetRegionDataFromRegionID(rid);
        RegionData* rd_left = gdc->GetRegionDataInLeft(rid);
        if (!rd_this || !rd_left) {
            Log::Info("rd_this not found.  Region ID = " + ToName(rid));
            return std::nullopt;
        }
        x += kBreadthUnit * static_cast<float>(rd_left->breadth);
    }
    return x;
}

std::optional<OccupiedRegionController::Placement> OccupiedRegionController::PlacementFromYears()
    const {
    if (!gdc) return std::nullopt;
    const RegionData* rd = regionData && regionData->regionID == occupiedRegionID
                               ? regionData
                               : gdc->GetRegionDataFromRegionID(occupiedRegionID);
    if (!rd) return std::nullopt;
    const std::optional<float> offset = ColumnOffsetX();
    if (!offset) return std::nullopt;
    // The position is the rectangle's middle. The halving is whole-number, so a breadth of 25 adds
    // 0.12.
    const float x = *offset + kBreadthUnit * static_cast<float>(rd->breadth / 2);

    const float rows = static_cast<float>(toYear - fromYear + 1);
    const float top = static_cast<float>(fromYear + 500);
    // Year -500 is the top edge at 0 and later years lie lower. For 100 to 199, top is 600 and
    // rows is 100, so y = -(60 + 5) * 0.1 = -6.5.
    const float y = -(top / 10.0f + 0.5f * rows / 10.0f) * 0.1f;
    return Placement{{x, y}, {static_cast<float>(rd->breadth) / 10.0f, rows / 10.0f}};
}

engine::Vec2 OccupiedRegionController::TablePosition() const {
    // Territory is computed from its years, so the answer is right even before the next fixed step
    // has moved the node.
    if (IsNormalGodORC())
        if (const std::optional<Placement> p = PlacementFromYears()) return p->position;
    return node() ? node()->localPosition.xy() : engine::Vec2{};
}

// Copies only the source values; regionData, godData, colour and place keep their old state until
// Initialize is called.
void OccupiedRegionController::CopyVariablesFrom(const OccupiedRegionController& from_orc) {
    occupiedRegionID = from_orc.occupiedRegionID;
    occupingGod = from_orc.occupingGod;
    fromYear = from_orc.fromYear;
    toYear = from_orc.toYear;
}

engine::Color OccupiedRegionController::GetColor() const {
    return sr->color;
}

void OccupiedRegionController::Hide() {
    Log::Info(fmt::format("Hiding to ({}, {}, {})", initialPos.x, initialPos.y, initialPos.z));
    sr->localPosition = initialPos;
}

// Years and occupant stay as they were; the next Expandable_SetSizeAndPosition sets region and
// years again.
void OccupiedRegionController::Expandable_BacktoInitial() {
    Hide();
    regionData = nullptr;
    occupiedRegionID = REGION_ID::NONE;
}

// Lays the range to colonize over the chosen rectangle's column. The region and god are looked up
// before the length is asked for, because GetYearsColonizable reads both; PlaceColonizeRange then
// turns bounds, length and tapped year into the final span.
void OccupiedRegionController::Expandable_SetSizeAndPosition(
    const OccupiedRegionController& orcChoose, int32_t tapped_year, bool range_fixed, GOD owner) {
    const int32_t F = orcChoose.fromYear;
    const int32_t T = orcChoose.toYear;

    occupiedRegionID = orcChoose.occupiedRegionID;
    if (gdc) {
        // The range belongs to whoever it is placed for: the player's god when colonizing, the
        // created god while its territory is chosen (no player's god is set then).
        if (expandableObject && occupingGod != owner) {
            occupingGod = owner;
            godData = gdc->GetGodData(occupingGod);
            if (godData) {
                const engine::Color c = gdc->GetGodView(godData).color;
                original_color = {c.r, c.g, c.b, kAlpha};
                // Keeps the current alpha, so that the blinking goes on without a jump.
                sr->color = {original_color.r, original_color.g, original_color.b, sr->color.a};
            }
        }
        regionData = gdc->GetRegionDataFromRegionID(occupiedRegionID);
        godData = gdc->GetGodData(occupingGod);
    }

    const int32_t y = range_fixed ? kCreatedGodYears : GetYearsColonizable();

    const YearRange range = PlaceColonizeRange(F, T, y, tapped_year);
    const int32_t from = range.fromYear;
    const int32_t to = range.toYear;

    const std::string name = gdc ? gdc->GetGodNameText(godData) : std::string();
    Log::Info(fmt::format("{} Colonizable years = {} / Colonize from {} to {}", name, y, from, to));
    fromYear = from;
    toYear = to;
    SetSizeAndPosition();
}

// ---------------------------------------------------------------------------------------------

engine::NodeTemplate MakeOccupiedRegionTemplate(const std::string& name) {
    // The name is captured by value, so the template can outlive the argument. Start runs
    // Initialize on the new rectangle, so region, occupant, years and flags must be set before
    // that, or Initialize called again afterwards.
    return [name](engine::Scene& scene, engine::Node* parent) {
        engine::Node* node = scene.CreateNode(name, parent);
        node->shape = engine::RectShape{
            {OccupiedRegionController::kPictureSize, OccupiedRegionController::kPictureSize}};
        node->collider = engine::Rect{
            {0, 0},
            {OccupiedRegionController::kPictureSize, OccupiedRegionController::kPictureSize}};
        scene.AddBehaviour<OccupiedRegionController>(node);
        return node;
    };
}

std::vector<OccupiedRegionController*> NormalGodORCs(const engine::Scene& scene) {
    std::vector<OccupiedRegionController*> list;
    for (OccupiedRegionController* orc : scene.FindBehaviours<OccupiedRegionController>())
        if (orc->IsNormalGodORC()) list.push_back(orc);
    return list;
}

// Goes by occupingGod rather than godData, so a change of hands counts at once, before
// RefreshNormal has caught up.
std::vector<OccupiedRegionController*> NormalGodORCs(const engine::Scene& scene, GOD god) {
    std::vector<OccupiedRegionController*> list;
    for (OccupiedRegionController* orc : NormalGodORCs(scene))
        if (orc->occupingGod == god) list.push_back(orc);
    return list;
}

}  // namespace talvenor::game
