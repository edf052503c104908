// Headless simulation: the real main scene with every god automatic, at a fixed 60 frames per
// second of game time, as fast as the machine runs. The report is a function of the options
// alone; the speed goes to stderr so that two runs compare byte for byte.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "game/battle/BattleObjects.h"
#include "game/flow/WorldAutoPlay.h"
#include "game/gods/GodData.h"
#include "game/items/ItemList.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "game/world/OccupiedRegionController.h"
#include "game/world/WorldBuilder.h"

using namespace talvenor;
using namespace talvenor::game;

namespace {

struct Options {
    uint64_t seed = 1;
    std::string level = "NORMAL";
    double minutes = 60;
    std::string player;
    bool json = false;
    std::string content = TALVENOR_CONTENT_DIR;
};

std::string Report(const WorldAutoPlay& host, const Options& o, int64_t frames) {
    const GameDataController& gdc = *host.world.gdc;
    int64_t occupiedYears = 0;
    for (const OccupiedRegionController* orc : gdc.GetAllNormalORCList())
        occupiedYears += orc->toYear - orc->fromYear + 1;
    const double share =
        static_cast<double>(occupiedYears) / static_cast<double>(kRegionColumnCount * kYearCount);
    int32_t items = 0, colonizations = 0;
    for (const auto& s : host.stats) {
        items += s.itemsFound;
        colonizations += s.colonizations;
    }
    std::string out;
    if (o.json) {
        out += fmt::format(
            "{{\"seed\":{},\"level\":\"{}\",\"minutes\":{},\"player\":\"{}\",\"frames\":{},"
            "\"gods\":[",
            o.seed, o.level, o.minutes, o.player.empty() ? "NONE" : o.player, frames);
        bool first = true;
        for (const GodData* gd : host.world.gods) {
            const auto& s = host.stats[static_cast<size_t>(gd->god)];
            out += fmt::format(
                "{}{{\"god\":\"{}\",\"region\":{},\"heart\":{},\"gold\":{},\"economy\":{},"
                "\"state\":\"{}\",\"battles\":{},\"won\":{},\"items\":{},\"colonizations\":{}}}",
                first ? "" : ",", ToName(gd->god), gd->regionAmount, gd->heart, gd->gold,
                gd->economy, ToName(gd->commandInProgress), s.battlesFought, s.battlesWon,
                s.itemsFound, s.colonizations);
            first = false;
        }
        out += fmt::format(
            "],\"battles\":{},\"itemsFound\":{},\"colonizations\":{},\"tableOccupied\":{:.4f}}}\n",
            host.battles, items, colonizations, share);
        return out;
    }
    out += fmt::format("seed {} level {} minutes {} player {} frames {}\n", o.seed, o.level,
                       o.minutes, o.player.empty() ? "NONE" : o.player, frames);
    out += fmt::format("{:<18} {:>6} {:>5} {:>5} {:>7} {:<15} {:>7} {:>4} {:>5} {:>9}\n", "god",
                       "region", "heart", "gold", "economy", "state", "battles", "won", "items",
                       "colonized");
    for (const GodData* gd : host.world.gods) {
        const auto& s = host.stats[static_cast<size_t>(gd->god)];
        out += fmt::format("{:<18} {:>6} {:>5} {:>5} {:>7} {:<15} {:>7} {:>4} {:>5} {:>9}\n",
                           ToName(gd->god), gd->regionAmount, gd->heart, gd->gold, gd->economy,
                           ToName(gd->commandInProgress), s.battlesFought, s.battlesWon,
                           s.itemsFound, s.colonizations);
    }
    out += fmt::format("battles {}\nitems found {}\ncolonizations {}\ntable occupied {:.4f}\n",
                       host.battles, items, colonizations, share);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"talvenor-sim: the world plays itself"};
    app.add_option("--seed", o.seed, "random seed");
    app.add_option("--level", o.level, "EASY, NORMAL or HARD")
        ->check(CLI::IsMember({"EASY", "NORMAL", "HARD"}));
    app.add_option("--minutes", o.minutes, "minutes of game time")->check(CLI::Range(0.0, 1e6));
    app.add_option("--autoplay-player", o.player, "the player's god (member name), also automatic");
    app.add_flag("--json", o.json, "print the report as JSON");
    app.add_option("--content", o.content, "content folder");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "talvenor-sim: %s\n", e.what());
        return 2;
    }
    std::optional<GOD> player;
    if (!o.player.empty()) {
        player = GodFromName(o.player);
        if (!player || *player == GOD::NONE) {
            std::fprintf(stderr, "talvenor-sim: --autoplay-player: no god is called '%s'\n",
                         o.player.c_str());
            return 2;
        }
    }

    GameContent content;
    try {
        content = LoadGameContent(o.content);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "talvenor-sim: %s\n", e.what());
        return 1;
    }

    engine::Log::SetEcho(false);
    engine::Runtime runtime;
    runtime.hasScreen = false;
    engine::SeededRandom random(o.seed);
    runtime.Provide<engine::IRandom>(&random);
    WorldAutoPlay* host = nullptr;
    runtime.RegisterScene("main", [&](engine::Scene& scene) {
        host = BuildAutoPlayWorld(scene, content, *GameLevelFromName(o.level),
                                  player.value_or(GOD::NONE));
    });
    runtime.LoadScene("main");
    if (host == nullptr) {
        std::fprintf(stderr, "talvenor-sim: the main scene could not be built\n");
        return 1;
    }

    constexpr float kDt = 1.0f / 60.0f;
    const auto frames = static_cast<int64_t>(o.minutes * 60.0 * 60.0 + 0.5);
    const auto t0 = std::chrono::steady_clock::now();
    for (int64_t f = 0; f < frames; ++f)
        runtime.Frame(kDt, static_cast<double>(f + 1) * static_cast<double>(kDt));
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    std::fputs(Report(*host, o, frames).c_str(), stdout);
    const double gameSecs = static_cast<double>(frames) * static_cast<double>(kDt);
    std::fprintf(stderr, "speed: %.1f game seconds per wall second (%.3f s wall for %.0f s)\n",
                 wall > 0 ? gameSecs / wall : 0.0, wall, gameSecs);
    return 0;
}
