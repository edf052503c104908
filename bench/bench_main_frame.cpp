// One frame of the main scene while time flows: every god ticks (income, command timers, the
// develop and heart credits that look their territory up again each frame) and the whole item
// catalogue recovers durability.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>

#include "game/flow/WorldBuilder.h"
#include "game/gods/GodData.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemList.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/RegionData.h"
#include "tests/harness/Harness.h"

namespace {

using namespace talvenor;
using game::COMMAND;

// Commands that keep running for the whole measurement, spread over the gods as a running game
// spreads them.
void GiveLongCommand(game::GodData& gd, int index) {
    static constexpr std::array<COMMAND, 4> kCommands{COMMAND::DEVELOP, COMMAND::INCREASE_HEART,
                                                      COMMAND::SEARCH, COMMAND::REST};
    gd.gold = 300;
    // A running game's economies sit somewhat below their ceilings.
    gd.economy = std::max(gd.regionAmount, 100) * 3 / 4;
    gd.heart = gd.economy / 2;
    gd.goldToConsumeInThisCommand = 100;
    switch (kCommands[static_cast<size_t>(index) % kCommands.size()]) {
        case COMMAND::DEVELOP:
            gd.Develop();
            break;
        case COMMAND::INCREASE_HEART:
            gd.IncreaseHeart();
            break;
        case COMMAND::SEARCH:
            gd.Search();
            break;
        default:
            gd.Rest();
            break;
    }
    gd.secsLeftUntilNextCommand = gd.totalSecsPerCommand = 1e9f;
    gd.previousCIP = gd.commandInProgress;
}

void BM_MainSceneFrame(benchmark::State& state) {
    testing::Harness h(60);
    const game::GameContent content = game::LoadGameContent(TALVENOR_CONTENT_DIR);
    game::WorldParts parts;
    h.runtime.RegisterScene("main",
                            [&](engine::Scene& s) { parts = game::BuildWorld(s, content); });
    h.runtime.LoadScene("main");
    h.Frame(0.0f);  // start everything with time halted (nobody is the player yet)

    game::GameDataController& gdc = *parts.gdc;
    gdc.currentGameMode = game::GAME_MODE::MAIN;
    // The five created-god slots come alive too, each on a stretch of the eastern columns.
    int32_t slot = 0;
    for (game::GodData* gd : gdc.newGDList) {
        gd->commandInProgress = COMMAND::NONE;
        gd->intellect = gd->speed = 50;
        auto* orc = h.scene().AddBehaviour<game::OccupiedRegionController>(
            h.scene().CreateNode("newGodTerritory"));
        orc->occupiedRegionID = game::REGION_ID::JAPAN_EAST;
        orc->occupingGod = gd->god;
        orc->fromYear = 300 + 30 * slot;
        orc->toYear = orc->fromYear + 25;
        orc->regionData = gdc.GetRegionDataFromRegionID(orc->occupiedRegionID);
        ++slot;
    }
    h.Frame(0.0f);
    gdc.UpdateAllGodRegionAmountOriginAndBonusParameters();
    int ticking = 0;
    for (game::GodData* gd : parts.gods) {
        if (gd->god == game::GOD::NONE || gd->commandInProgress == COMMAND::DEAD) continue;
        if (gdc.playerGodData == nullptr) {
            gdc.playerGod = gd->god;
            gdc.playerGodData = gd;
        }
        GiveLongCommand(*gd, ticking++);
    }
    for (auto& item : parts.itemList->itemDataList) {
        // Far from full, so every item recovers on every frame of the run.
        item->maxDurability = 1'000'000;
        item->durability = 0;
    }

    for (auto _ : state) h.Frame(1.0f / 60.0f);

    state.counters["gods_ticking"] = ticking;
    state.counters["items"] = static_cast<double>(parts.itemList->itemDataList.size());
}

}  // namespace

BENCHMARK(BM_MainSceneFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
