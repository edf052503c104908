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
#include "game/world/ChronologyTableController.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemData.h"
#include "game/world/ItemList.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"
#include "tests/harness/TestWorld.h"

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
    bool CheckGameClearedGameOver() override {
        ++gameEndChecks;
        return false;
    }
};

class GodWorld : public TestWorld<RecordingSceneEvents> {
  public:
    explicit GodWorld(int32_t breadth = 100) : TestWorld("gods", breadth) {}

    GodData* AddGod(GOD god, int32_t economy = 100, int32_t heart = 100) {
        GodData* gd = NewGod(god);
        gd->economy = economy;
        gd->heart = heart;
        gd->intellect = 70;
        gd->speed = 90;
        return gd;
    }

    // The player's god; it rests, so that time flows until a test gives it another command.
    GodData* AddPlayer(GOD god, int32_t economy = 100, int32_t heart = 100) {
        GodData* gd = MakePlayer(AddGod(god, economy, heart));
        gd->commandInProgress = COMMAND::REST;
        gd->previousCIP = COMMAND::REST;
        return gd;
    }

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
};

}  // namespace talvenor::game::testing
