#pragma once
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/Log.h"
#include "game/gods/GodData.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/Enums.h"
#include "game/world/GameDataController.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"
#include "tests/harness/Harness.h"

namespace worldstate {

namespace tg = talvenor::game;
namespace te = talvenor::engine;

enum class Kind { Normal, Choose, Expanding, Expandable, BattleField };

// Breadths with an odd column early on, so centre placement and integer halving both show.
inline std::array<int32_t, tg::kRegionColumnCount> TestBreadths() {
    std::array<int32_t, tg::kRegionColumnCount> b{};
    b.fill(25);
    b[0] = 30;  // NORTH_AFRICA_COAST
    b[2] = 31;  // IBERIA_EAST
    return b;
}

// A main scene built by hand: the controller, the columns, a few gods and the table groups. Objects
// are made before the first frame so that they start in creation order, controller first.
class WorldFixture : public ::testing::Test {
  protected:
    talvenor::testing::Harness h;
    tg::GameDataController* gdc = nullptr;
    tg::ChronologyTableController* ctc = nullptr;
    te::Node* normalParent = nullptr;
    te::Node* chooseParent = nullptr;
    te::Node* battleParent = nullptr;
    te::Node* expandParent = nullptr;
    std::vector<tg::RegionData*> columns;

    static constexpr te::Vec3 kParkedPos{-5, 5, 0};

    // Builds the scene with every column except those listed in `missing`.
    void BuildTable(const std::vector<tg::REGION_ID>& missing = {});
    tg::GodData* AddGod(tg::GOD god, te::Color color, tg::COMMAND cip = tg::COMMAND::NONE);
    tg::OccupiedRegionController* AddORC(tg::REGION_ID rid, tg::GOD god, int32_t from, int32_t to,
                                         Kind kind = Kind::Normal);
    tg::RegionData* Column(tg::REGION_ID rid) const;
    // Runs the first frame: everything made so far starts.
    void StartScene() { h.Frames(1); }

    te::Scene& scene() { return h.scene(); }
};

}  // namespace worldstate
