#pragma once
// The frame the small test worlds share: an empty scene with the game controller, the table
// controller, the item registry, a stand-in for the main scene's events and all 33 columns. Each
// world (gods, battles, information screens) adds its own objects and its gods' numbers.
#include <array>
#include <memory>
#include <string>

#include "engine/Scene.h"
#include "game/gods/GodData.h"
#include "game/gods/SceneGods.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemData.h"
#include "game/world/ItemList.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"
#include "tests/harness/Harness.h"

namespace talvenor::game::testing {

template <typename Events>
class TestWorld {
  public:
    explicit TestWorld(const std::string& sceneName, int32_t breadth = 100) {
        h.runtime.RegisterScene(sceneName, [](engine::Scene&) {});
        h.runtime.LoadScene(sceneName);
        engine::Scene& s = h.scene();
        gdc = s.AddBehaviour<GameDataController>(s.CreateNode("gdc"));
        SceneGods::InstallOn(*gdc);
        ctc = s.AddBehaviour<ChronologyTableController>(s.CreateNode("ctc"));
        items = s.AddBehaviour<ItemList>(s.CreateNode("itemList"));
        events = s.AddBehaviour<Events>(s.CreateNode("events"));
        gdc->ctc = ctc;
        gdc->itemList = items;
        items->SetGameDataController(gdc);
        for (int32_t i = 0; i < kRegionColumnCount; ++i) {
            auto* rd = s.AddBehaviour<RegionData>(s.CreateNode("column" + std::to_string(i + 1)));
            rd->gdc = gdc;
            rd->regionID = static_cast<REGION_ID>(i + 1);
            rd->breadth = breadth;
            columns[static_cast<size_t>(i)] = rd;
        }
        // The controller collects the columns at scene start; tests that never start the scene
        // still look columns up.
        gdc->regionDataArray.assign(columns.begin(), columns.end());
    }

    // A god linked to the world, named after its value; the numbers are the caller's.
    GodData* NewGod(GOD god) {
        engine::Scene& s = h.scene();
        auto* gd = s.AddBehaviour<GodData>(s.CreateNode("god" + ToName(god)));
        gd->god = god;
        gd->nameEnglish = ToName(god);
        gd->nameJapanese = ToName(god) + "国";
        gd->gdc = gdc;
        gd->ctc = ctc;
        gd->itemList = items;
        gd->sceneEvents = events;
        return gd;
    }

    GodData* MakePlayer(GodData* gd) {
        gdc->playerGod = gd->god;
        gdc->playerGodData = gd;
        return gd;
    }

    OccupiedRegionController* AddRect(GOD god, REGION_ID rid, int32_t from, int32_t to) {
        engine::Scene& s = h.scene();
        auto* orc = s.AddBehaviour<OccupiedRegionController>(s.CreateNode("orc"));
        orc->gdc = gdc;
        orc->occupiedRegionID = rid;
        orc->occupingGod = god;
        orc->fromYear = from;
        orc->toYear = to;
        orc->regionData = Column(rid);
        return orc;
    }
    OccupiedRegionController* AddRect(GOD god, int32_t column, int32_t from, int32_t to) {
        return AddRect(god, static_cast<REGION_ID>(column), from, to);
    }

    RegionData* Column(REGION_ID rid) { return columns[static_cast<size_t>(rid) - 1]; }

    // A sword of five durability points at most, `durability` of them left.
    ItemData* AddSword(const std::string& name, const std::string& nameJPN, GOD owner,
                       SPECIAL_ATTACK sa, GRADE offense, GRADE defense, GRADE trick,
                       int32_t durability) {
        auto item = std::make_unique<ItemData>();
        item->name = name;
        item->nameJPN = nameJPN;
        item->itemType = ITEM_TYPE::WEAPON;
        item->offense = offense;
        item->defense = defense;
        item->trick = trick;
        item->specialAttack = sa;
        item->durability = durability;
        item->maxDurability = 5;
        item->ownerGod = owner;
        return items->AddItem(std::move(item));
    }

    talvenor::testing::Harness h{60};
    GameDataController* gdc = nullptr;
    ChronologyTableController* ctc = nullptr;
    ItemList* items = nullptr;
    Events* events = nullptr;
    std::array<RegionData*, kRegionColumnCount> columns{};
};

}  // namespace talvenor::game::testing
