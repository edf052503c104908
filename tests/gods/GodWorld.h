#pragma once
// A small main scene for the god and item tests: the game controller, the table controller, the
// item registry and all 33 columns, with gods and rectangles added by each test.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "game/gods/GodData.h"
#include "game/gods/GodSceneEvents.h"
#include "game/items/ItemData.h"
#include "game/items/ItemList.h"
#include "game/world/ChronologyTableController.h"
#include "game/world/GameDataController.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"
#include "tests/harness/Harness.h"

namespace talvenor::game::testing {

// Records what a god's tick asked of the main scene.
class RecordingSceneEvents : public engine::Behaviour, public GodSceneEvents {
  public:
    struct SearchShown {
        GodData* god;
        ItemData* item;
    };
    std::vector<SearchShown> searches;
    std::vector<COMMAND> playerTurnEnds;
    std::vector<engine::Vec2> moves;
    int gameEndChecks = 0;

    void ShowSearchResult(GodData& player, ItemData* item) override {
        searches.push_back({&player, item});
    }
    void OnPlayerTurnEnd(GodData&, COMMAND finished) override {
        playerTurnEnds.push_back(finished);
    }
    void ForceMoveTo(engine::Vec2 pos) override { moves.push_back(pos); }
    void CheckGameClearedGameOver() override { ++gameEndChecks; }
};

class GodWorld {
  public:
    explicit GodWorld(int32_t breadth = 100) {
        h.runtime.RegisterScene("gods", [](engine::Scene&) {});
        h.runtime.LoadScene("gods");
        engine::Scene& s = h.scene();
        gdc = s.AddBehaviour<GameDataController>(s.CreateNode("gdc"));
        ctc = s.AddBehaviour<ChronologyTableController>(s.CreateNode("ctc"));
        items = s.AddBehaviour<ItemList>(s.CreateNode("itemList"));
        events = s.AddBehaviour<RecordingSceneEvents>(s.CreateNode("events"));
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

    GodData* AddGod(GOD god, int32_t economy = 100, int32_t heart = 100) {
        engine::Scene& s = h.scene();
        auto* gd = s.AddBehaviour<GodData>(s.CreateNode("god" + ToName(god)));
        gd->god = god;
        gd->nameEnglish = ToName(god);
        gd->nameJapanese = ToName(god) + "国";
        gd->gdc = gdc;
        gd->ctc = ctc;
        gd->itemList = items;
        gd->sceneEvents = events;
        gd->economy = economy;
        gd->heart = heart;
        gd->intellect = 70;
        gd->speed = 90;
        return gd;
    }

    // The player's god; it rests, so that time flows until a test gives it another command.
    GodData* AddPlayer(GOD god, int32_t economy = 100, int32_t heart = 100) {
        GodData* gd = AddGod(god, economy, heart);
        gdc->playerGod = god;
        gdc->playerGodData = gd;
        gd->commandInProgress = COMMAND::REST;
        gd->previousCIP = COMMAND::REST;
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

    RegionData* Column(REGION_ID rid) { return columns[static_cast<size_t>(rid) - 1]; }

    ItemData* AddItem(const std::string& name, ITEM_TYPE type, REGION_ID rid, int32_t from,
                      int32_t to, GOD owner = GOD::NONE) {
        auto item = std::make_unique<ItemData>();
        item->name = name;
        item->nameJPN = name + "剣";
        item->itemType = type;
        item->originRegionID = rid;
        item->fromYear = from;
        item->toYear = to;
        item->ownerGod = owner;
        return items->AddItem(std::move(item));
    }

    // Runs the first frame with time halted, so every object has started and nothing ticked
    // with flowing time.
    void StartScene() {
        GodData* player = gdc->playerGodData;
        const COMMAND cip = player ? player->commandInProgress : COMMAND::NONE;
        if (player) player->commandInProgress = COMMAND::NONE;
        const COMMAND prev = player ? player->previousCIP : COMMAND::NONE;
        if (player) player->previousCIP = COMMAND::NONE;
        h.Frame(0.0f);
        if (player) {
            player->commandInProgress = cip;
            player->previousCIP = prev;
        }
    }

    talvenor::testing::Harness h{60};
    GameDataController* gdc = nullptr;
    ChronologyTableController* ctc = nullptr;
    ItemList* items = nullptr;
    RecordingSceneEvents* events = nullptr;
    std::array<RegionData*, kRegionColumnCount> columns{};
};

}  // namespace talvenor::game::testing
