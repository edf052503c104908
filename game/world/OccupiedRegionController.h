#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Scene.h"
#include "engine/Types.h"
#include "game/world/Enums.h"

namespace talvenor::game {

class GameDataController;
class RegionData;
class GodData;
class ItemData;

// One rectangle of the chronology table: one column over a closed run of years. Normal rectangles
// are territory; the kind flags turn the same object into a candidate strip, the chosen
// colonization range, a colonization in progress or a battle field.
//
// Table units: a year row is 0.01 high and a column breadth * 0.01 wide; the top edge (year -500)
// lies at y = 0 with y falling downwards, the west edge at x = 0.
class OccupiedRegionController : public engine::Behaviour {
  public:
    // The picture is a square of this side at scale 1.
    static constexpr float kPictureSize = 0.1f;
    static constexpr float kAlpha = 0.8f;
    static constexpr int32_t kBattleFieldOrder = 2000;
    static constexpr int32_t kBackgroundOrder = -1;
    // The frame of a highlighted rectangle, in the table's units (a year is 0.01).
    static constexpr float kOutlineWidth = 0.012f;
    static constexpr float kOutlineMinHeight = 0.04f;
    static constexpr engine::Color kOutlineColor{0.09f, 0.06f, 0.04f, 1.0f};
    static constexpr int32_t kCreatedGodYears = 75;

    GameDataController* gdc = nullptr;
    REGION_ID occupiedRegionID = REGION_ID::NONE;
    GOD occupingGod = GOD::NONE;
    int32_t fromYear = 0;
    int32_t toYear = 0;
    int32_t occupiedYears = 0;
    RegionData* regionData = nullptr;
    GodData* godData = nullptr;
    engine::Node* sr = nullptr;
    int32_t fromYearBefore = 0;
    int32_t toYearBefore = 0;
    bool chooseObject = false;
    bool expandingObject = false;
    bool expandableObject = false;
    bool battleFieldObject = false;
    GOD attackingGod = GOD::NONE;
    int32_t blink_factor = 1;
    float blink_speed = 2.0f;
    engine::Color original_color;
    bool playerBlink = false;
    engine::Vec3 initialPos;
    bool merged = false;
    bool destroying = false;
    bool hasScreen_ = true;  // the runtime's, when the rectangle was made

    void Awake() override;
    void Start() override;
    void FixedUpdate(float dt) override;

    // --- Tests on closed year intervals -----------------------------------------------------
    bool ContainsYear(int32_t year) const;
    bool OverlapInYears(const OccupiedRegionController& orc) const;
    bool IsSideBySideTo(const OccupiedRegionController& orc) const;
    bool IsInTopOrBottomOf(const OccupiedRegionController& orc) const;
    bool IsAdjasentTo(const OccupiedRegionController& orc) const;
    bool ContainsItem(const ItemData& item_data) const;
    int32_t GetOccupiedYears() const;
    int32_t GetArea() const;
    float GetRegionAmount() const;
    int32_t GetYearsColonizable() const;

    bool IsNormalGodORC() const;
    bool IsChooseObject() const { return chooseObject; }
    bool IsExpandableObject() const { return expandableObject; }
    bool IsExpandingObject() const { return expandingObject; }
    bool IsBattleFieldObject() const { return battleFieldObject; }

    // --- Operations -------------------------------------------------------------------------
    void Initialize();
    // Places the node where the years put it (see PlacementFromYears).
    void SetSizeAndPosition();
    // The place and size on the table that the column and the years give; nothing while the
    // column is unknown. The model reads territory through this, never through the node, so
    // automatic players see the same table with a screen or without one.
    struct Placement {
        engine::Vec2 position;
        engine::Vec2 scale;
    };
    std::optional<Placement> PlacementFromYears() const;
    // Where the rectangle stands on the table: territory from its years, the other kinds (which
    // are placed by whoever makes or moves them) where their node is.
    engine::Vec2 TablePosition() const;
    void CopyVariablesFrom(const OccupiedRegionController& from_orc);
    engine::Color GetColor() const;
    void Hide();
    void Expandable_BacktoInitial();
    // Places the range in `orcChoose` around the tapped year, owned by `owner`.
    void Expandable_SetSizeAndPosition(const OccupiedRegionController& orcChoose,
                                       int32_t tapped_year, bool range_fixed, GOD owner);

    // The rectangle's label in logs (also its node's name once initialized).
    const std::string& label() const { return label_; }

  private:
    void FindReferences();
    void Blink(float dt);
    void RefreshNormal();
    std::string MakeLabel() const;
    // A candidate strip, the chosen range and a battle field wear a steady dark frame around
    // their blinking colour, at least a few years tall, so even a one-year strip is seen at once.
    void FollowOutline();

    // The x of the column's west edge, found by walking the columns from the west end.
    std::optional<float> ColumnOffsetX() const;

    std::string label_;
    engine::Node* outline_ = nullptr;
};

// Builds a rectangle node: a 0.1-unit square picture with a collider of the same size and an
// OccupiedRegionController. The scene's rectangle templates are made from it.
engine::NodeTemplate MakeOccupiedRegionTemplate(const std::string& name);

// The rectangles of gods' territory in a scene (no chosen range, candidate or battle field), in
// the scene's order; with a god, only that god's.
std::vector<OccupiedRegionController*> NormalGodORCs(const engine::Scene& scene);
std::vector<OccupiedRegionController*> NormalGodORCs(const engine::Scene& scene, GOD god);

}  // namespace talvenor::game
