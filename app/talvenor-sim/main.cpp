// Headless simulation: the real main scene with every god automatic, at a fixed 60 frames per
// second of game time, as fast as the machine runs. The report is a function of the options
// alone; the speed goes to stderr so that two runs compare byte for byte. A run stops when the
// player's god has won or lost (or, with --until-end, when one god is left on a full table);
// --seeds runs a range of seeds and adds up their outcomes.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "game/battle/BattleObjects.h"
#include "game/flow/WorldAutoPlay.h"
#include "game/flow/WorldBuilder.h"
#include "game/gods/GodData.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "game/world/ItemList.h"
#include "game/world/OccupiedRegionController.h"
#include "platform/store/SqliteDeviceStore.h"

using namespace talvenor;
using namespace talvenor::game;

namespace {

// The command line and what main makes of it. The Text fields hold what was typed, so that main
// can check it itself and answer in one line; the numbers beside them are filled in only after
// those checks.
struct Options {
    uint64_t seed = 1;
    std::string level = "NORMAL";
    double minutes = 60;
    std::string minutesText;
    std::string player;
    bool json = false;
    std::string content = TALVENOR_CONTENT_DIR;
    // seedText becomes seed through ParseSeed, and seedsText becomes firstSeed and lastSeed. In
    // the run loop seed is then set again for each run, so that Report names the seed it was
    // played with.
    std::string seedText;
    std::string seedsText;
    uint64_t firstSeed = 1;
    uint64_t lastSeed = 1;
    bool untilEnd = false;
    std::string dataDir;
};

// Every usage error is one line: the option, what is wrong with it, and where the options are
// explained. The exit code is the same for all of them.
constexpr int kUsageExit = 2;
// Prints the line to stderr, which keeps stdout for reports, and hands back the exit code so that
// main can stop with a single return statement.
int UsageError(const std::string& problem) {
    std::fprintf(stderr, "talvenor-sim: %s; see --help\n", problem.c_str());
    return kUsageExit;
}

// A seed is a whole number from 0 to 2^64 - 1, written in decimal; nothing wraps round.
std::optional<uint64_t> ParseSeed(const std::string& v) {
    // The largest seed has 20 digits, so a longer text is refused before any arithmetic, even if
    // its extra digits are leading zeros.
    if (v.empty() || v.size() > 20) return std::nullopt;
    uint64_t n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<uint64_t>(c - '0');
        // Asks whether n * 10 + digit would pass UINT64_MAX without computing it. For
        // 18446744073709551616 the last step has n = 1844674407370955161 and digit 6; the limit is
        // 1844674407370955160, so it is refused. With a last digit of 5 the limit equals n and the
        // seed is accepted.
        if (n > (UINT64_MAX - digit) / 10) return std::nullopt;
        n = n * 10 + digit;
    }
    return n;
}

std::string SeedProblem(const std::string& v) {
    return "\"" + v + "\" is not a seed (a whole number from 0 to 18446744073709551615)";
}

// These names are also the keys under which SeedsReport looks up its counts, so a changed word
// here must be changed there as well.
std::string OutcomeName(WorldAutoPlay::Outcome o) {
    switch (o) {
        case WorldAutoPlay::Outcome::CLEARED:
            return "cleared";
        case WorldAutoPlay::Outcome::LOST:
            return "lost";
        default:
            return "unresolved";
    }
}

// What one run leaves for the table of a range of seeds.
struct RunSummary {
    uint64_t seed = 0;
    std::string outcome;     // cleared, lost, unresolved; "ended" without a player's god
    double endMinutes = -1;  // when the outcome came; -1 while unresolved
    int32_t battles = 0;
    GOD survivor = GOD::NONE;
    GOD leader = GOD::NONE;  // the largest territory at the end
};

// Copies what the reports need out of the host into plain values, because the summary is kept
// after the run's runtime is gone. Report uses it too, so a single run and a row of the table
// judge the outcome by the same rule.
RunSummary Summarize(const WorldAutoPlay& host, uint64_t seed) {
    RunSummary r;
    r.seed = seed;
    r.battles = host.battles;
    r.survivor = host.survivor;
    // Starting below zero lets a living god without any territory lead if nobody has more. The
    // comparison is strict, so on a tie the god that comes first in world.gods stays the leader.
    int32_t most = -1;
    for (const GodData* gd : host.world.gods)
        if (gd->commandInProgress != COMMAND::DEAD && gd->regionAmount > most) {
            most = gd->regionAmount;
            r.leader = gd->god;
        }
    // With a player's god the outcome is that god's own, even when a survivor is known as well.
    // Only without one does being left alone count as the end. Seconds become minutes here: 930
    // seconds give 15.5.
    if (host.playerGod != GOD::NONE) {
        r.outcome = OutcomeName(host.playerOutcome);
        if (host.playerOutcome != WorldAutoPlay::Outcome::UNRESOLVED)
            r.endMinutes = host.playerOutcomeSecs / 60.0;
    } else if (host.survivor != GOD::NONE) {
        r.outcome = "ended";
        r.endMinutes = host.survivorSecs / 60.0;
    } else {
        r.outcome = "unresolved";
    }
    return r;
}

// Two decimals for both kinds of report, so 15.5 reads 15.50. The JSON puts this text in without
// quotes, which makes it a number there.
std::string Minutes(double m) {
    return fmt::format("{:.2f}", m);
}

// Builds the whole report as one string, either JSON on a single line or text for reading. The
// frames argument is the number actually run, which is smaller than the minutes allow when the run
// stopped early.
std::string Report(const WorldAutoPlay& host, const Options& o, int64_t frames) {
    const GameDataController& gdc = *host.world.gdc;
    int64_t occupiedYears = 0;
    // Both years belong to the stretch, hence the + 1: from year 3 to year 5 is 3 years. The sum
    // is then set against all region columns times all years.
    for (const OccupiedRegionController* orc : gdc.GetAllNormalORCList())
        occupiedYears += orc->toYear - orc->fromYear + 1;
    // Both sides are converted before the division; in whole numbers a partly filled table would
    // come out as 0.
    const double share =
        static_cast<double>(occupiedYears) / static_cast<double>(kRegionColumnCount * kYearCount);
    int32_t items = 0, colonizations = 0;
    for (const auto& s : host.stats) {
        items += s.itemsFound;
        colonizations += s.colonizations;
    }
    // Before the first frame nobody has been counted yet.
    const WorldAutoPlay::GodStats none;
    // Gives a reference, not a copy, so the fallback has to be a named object that lives as long
    // as the report is being built. The size test also catches a negative god value, which turns
    // into a huge index when cast.
    auto statsOf = [&](const GodData* gd) -> const WorldAutoPlay::GodStats& {
        const auto g = static_cast<size_t>(gd->god);
        return g < host.stats.size() ? host.stats[g] : none;
    };
    const RunSummary run = Summarize(host, o.seed);
    std::string out;
    if (o.json) {
        // A doubled brace in a format string stands for one brace in the output; single ones are
        // places for values.
        out += fmt::format(
            "{{\"seed\":{},\"level\":\"{}\",\"minutes\":{},\"player\":\"{}\",\"frames\":{},"
            "\"gods\":[",
            o.seed, o.level, o.minutes, o.player.empty() ? "NONE" : o.player, frames);
        bool first = true;
        for (const GodData* gd : host.world.gods) {
            const auto& s = statsOf(gd);
            out += fmt::format(
                "{}{{\"god\":\"{}\",\"region\":{},\"heart\":{},\"gold\":{},\"economy\":{},"
                "\"state\":\"{}\",\"battles\":{},\"won\":{},\"items\":{},\"colonizations\":{}}}",
                first ? "" : ",", ToName(gd->god), gd->regionAmount, gd->heart, gd->gold,
                gd->economy, ToName(gd->commandInProgress), s.battlesFought, s.battlesWon,
                s.itemsFound, s.colonizations);
            first = false;
        }
        out += "],\"founded\":[";
        for (size_t i = 0; i < host.foundings.size(); ++i) {
            const WorldAutoPlay::Founding& f = host.foundings[i];
            out += fmt::format(
                "{}{{\"god\":\"{}\",\"name\":\"{}\",\"minutes\":{},\"origin\":\"{}\","
                "\"fromYear\":{},\"rectangles\":{},\"region\":{}}}",
                i == 0 ? "" : ",", ToName(f.god), f.nameEnglish, Minutes(f.atSecs / 60.0),
                ToName(f.origin), f.fromYear, f.rectangles, f.regionAmount);
        }
        // An unresolved run has endMinutes -1 inside the program, which is written as null so that
        // a reader of the JSON cannot take it for a time.
        out += fmt::format(
            "],\"battles\":{},\"itemsFound\":{},\"colonizations\":{},\"tableOccupied\":{:.4f},"
            "\"outcome\":\"{}\",\"endMinutes\":{},\"survivor\":\"{}\"}}\n",
            host.battles, items, colonizations, share, run.outcome,
            run.endMinutes < 0 ? "null" : Minutes(run.endMinutes), ToName(run.survivor));
        return out;
    }
    out += fmt::format("seed {} level {} minutes {} player {} frames {}\n", o.seed, o.level,
                       o.minutes, o.player.empty() ? "NONE" : o.player, frames);
    // The widths here and in the row format below have to stay the same, or the headings no longer
    // stand over their columns.
    out += fmt::format("{:<18} {:>6} {:>5} {:>5} {:>7} {:<15} {:>7} {:>4} {:>5} {:>9}\n", "god",
                       "region", "heart", "gold", "economy", "state", "battles", "won", "items",
                       "colonized");
    for (const GodData* gd : host.world.gods) {
        const auto& s = statsOf(gd);
        out += fmt::format("{:<18} {:>6} {:>5} {:>5} {:>7} {:<15} {:>7} {:>4} {:>5} {:>9}\n",
                           ToName(gd->god), gd->regionAmount, gd->heart, gd->gold, gd->economy,
                           ToName(gd->commandInProgress), s.battlesFought, s.battlesWon,
                           s.itemsFound, s.colonizations);
    }
    out += fmt::format("battles {}\nitems found {}\ncolonizations {}\ntable occupied {:.4f}\n",
                       host.battles, items, colonizations, share);
    out += fmt::format("gods founded {}\n", host.foundings.size());
    for (const WorldAutoPlay::Founding& f : host.foundings)
        out += fmt::format("  {} \"{}\" at {} minutes: from {} in {}, {} rectangles, region {}\n",
                           ToName(f.god), f.nameEnglish, Minutes(f.atSecs / 60.0), f.fromYear,
                           ToName(f.origin), f.rectangles, f.regionAmount);
    out += "outcome " + run.outcome;
    if (run.endMinutes >= 0) out += " at " + Minutes(run.endMinutes) + " minutes";
    out += "\n";
    // The survivor has a line of its own because its time can differ from the outcome's: with
    // --until-end the player's god may have lost long before one god is left.
    if (run.survivor != GOD::NONE)
        out += fmt::format("{} is left alone on a full table at {} minutes\n", ToName(run.survivor),
                           Minutes(host.survivorSecs / 60.0));
    return out;
}

// Takes its own copy, since sorting would otherwise reorder the caller's list. The list must not
// be empty: with n = 0 the even branch would read outside it. SeedsReport tests ends first, and
// battles has one entry for each run.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // An odd count has a middle value, so 3, 5, 9 give 5. An even count takes the mean of the
    // middle two, so 3, 5, 9, 11 give 7.
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

std::string Tally(const std::map<std::string, int>& counts) {
    // Most first, then by name.
    std::vector<std::pair<std::string, int>> v(counts.begin(), counts.end());
    // The map hands over its entries in name order and a stable sort keeps that order among equal
    // counts. Counts of A 2, B 5, C 2 become "B 5, A 2, C 2".
    std::stable_sort(v.begin(), v.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string out;
    for (const auto& [name, n] : v) out += fmt::format("{}{} {}", out.empty() ? "" : ", ", name, n);
    return out.empty() ? "none" : out;
}

// The balance table of a range of seeds: how the runs came out, when, and who came out ahead.
std::string SeedsReport(const Options& o, const std::vector<RunSummary>& runs) {
    std::map<std::string, int> outcomes, survivors, leaders;
    std::vector<double> ends, battles;
    for (const RunSummary& r : runs) {
        ++outcomes[r.outcome];
        // Unresolved runs have no end and stay out of the median: ends at 10 and 20 minutes and
        // one unresolved run give 15.00, however long the third one went on.
        if (r.endMinutes >= 0) ends.push_back(r.endMinutes);
        battles.push_back(r.battles);
        if (r.survivor != GOD::NONE) ++survivors[ToName(r.survivor)];
        if (r.leader != GOD::NONE) ++leaders[ToName(r.leader)];
    }
    const bool withPlayer = !o.player.empty();
    // An empty text marks that no run came to an end; it is printed as null in JSON and as a dash
    // in the table.
    const std::string medianEnd = ends.empty() ? "" : Minutes(Median(ends));
    std::string out;
    if (o.json) {
        out += fmt::format(
            "{{\"seeds\":\"{}-{}\",\"level\":\"{}\",\"minutes\":{},\"player\":\"{}\",\"runs\":[",
            o.firstSeed, o.lastSeed, o.level, o.minutes, withPlayer ? o.player : "NONE");
        for (size_t i = 0; i < runs.size(); ++i) {
            const RunSummary& r = runs[i];
            out += fmt::format(
                "{}{{\"seed\":{},\"outcome\":\"{}\",\"endMinutes\":{},\"battles\":{},"
                "\"survivor\":\"{}\",\"leader\":\"{}\"}}",
                i == 0 ? "" : ",", r.seed, r.outcome,
                r.endMinutes < 0 ? "null" : Minutes(r.endMinutes), r.battles, ToName(r.survivor),
                ToName(r.leader));
        }
        // Looking up a missing key in the map adds it with a count of 0, so an outcome that never
        // came still gets its number. All four counts are written whether or not there is a
        // player's god, which keeps the JSON's shape the same.
        out += fmt::format(
            "],\"cleared\":{},\"lost\":{},\"ended\":{},\"unresolved\":{},\"medianEndMinutes\":{},"
            "\"medianBattles\":{}}}\n",
            outcomes["cleared"], outcomes["lost"], outcomes["ended"], outcomes["unresolved"],
            medianEnd.empty() ? "null" : medianEnd, Median(battles));
        return out;
    }
    out += fmt::format("seeds {}-{} level {} minutes {} player {}\n", o.firstSeed, o.lastSeed,
                       o.level, o.minutes, withPlayer ? o.player : "NONE");
    // The first column is 20 wide because the largest seed has 20 digits.
    out += fmt::format("{:<20} {:<10} {:>8} {:>7} {:<18} {:<18}\n", "seed", "outcome", "at",
                       "battles", "survivor", "leader");
    for (const RunSummary& r : runs)
        out += fmt::format("{:<20} {:<10} {:>8} {:>7} {:<18} {:<18}\n", r.seed, r.outcome,
                           r.endMinutes < 0 ? "-" : Minutes(r.endMinutes), r.battles,
                           r.survivor == GOD::NONE ? "-" : ToName(r.survivor),
                           r.leader == GOD::NONE ? "-" : ToName(r.leader));
    // Summarize yields "cleared" and "lost" only with a player's god and "ended" only without one,
    // so the text shows just the counts that can occur.
    if (withPlayer)
        out += fmt::format("cleared {} lost {} unresolved {}\n", outcomes["cleared"],
                           outcomes["lost"], outcomes["unresolved"]);
    else
        out += fmt::format("ended {} unresolved {}\n", outcomes["ended"], outcomes["unresolved"]);
    out += "median end " + (medianEnd.empty() ? std::string("-") : medianEnd + " minutes") + "\n";
    out += fmt::format("median battles {}\n", Median(battles));
    out += "left alone on a full table: " + Tally(survivors) + "\n";
    out += "largest territory at the end: " + Tally(leaders) + "\n";
    return out;
}

}  // namespace

// Checks the options, loads the content once, then plays one world after another, one for each
// seed. The exit code is 0 after a full run, kUsageExit for a wrong option, and 1 when the
// content, the store or the scene cannot be had.
int main(int argc, char** argv) {
    Options o;
    CLI::App app{"talvenor-sim: the world plays itself"};
    app.add_option("--seed", o.seedText, "random seed, 0 to 18446744073709551615 (default 1)");
    app.add_option("--seeds", o.seedsText, "run the seeds A to B and add up their outcomes")
        ->type_name("A-B");
    // The check matters beyond the message: the level's name is turned into a value further down
    // without another test.
    app.add_option("--level", o.level, "EASY, NORMAL or HARD")
        ->check(CLI::IsMember({"EASY", "NORMAL", "HARD"}));
    app.add_option("--minutes", o.minutesText, "minutes of game time at most (default 60)");
    app.add_option("--autoplay-player", o.player,
                   "the player's god (member name, alive at the start), also automatic");
    app.add_flag("--until-end", o.untilEnd,
                 "go on after the player's god has won or lost, until one god is left on a full "
                 "table");
    app.add_flag("--json", o.json, "print the report as JSON");
    app.add_option("--content", o.content, "content folder");
    app.add_option("--data-dir", o.dataDir,
                   "save the player's game to DIR/store.db at each of its turn ends, as the game "
                   "does (needs --autoplay-player)")
        ->type_name("DIR");
    app.footer(
        "The report's won column counts the battles a god won by the rule the battle's end "
        "announces: a ceased battle is the invader's when it keeps land, an emptied field is the "
        "invader's, and at a heart of 0 the side with heart left wins.");
    // The order of the handlers counts. The help request and the leftover-argument error are both
    // kinds of ParseError, so the general handler has to come last or it would report them as
    // ordinary mistakes.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ExtrasError&) {
        const std::vector<std::string> extra = app.remaining();
        const std::string first = extra.empty() ? std::string("?") : extra.front();
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the word begins with a dash. "--speed" is called an unknown option, while "fast" is
        // quoted as a stray value.
        return UsageError(first.rfind('-', 0) == 0
                              ? first + " is not an option"
                              : "\"" + first + "\" is not an option or a value of one");
    } catch (const CLI::ParseError& e) {
        return UsageError(e.what());
    }
    if (!o.seedText.empty() && !o.seedsText.empty())
        return UsageError("--seed and --seeds cannot be given together");
    if (!o.seedText.empty()) {
        const auto seed = ParseSeed(o.seedText);
        if (!seed) return UsageError("--seed: " + SeedProblem(o.seedText));
        o.seed = *seed;
    }
    // A single seed is a range of one, so the same loop serves both. Whether seedsText was given
    // decides later which report is printed.
    o.firstSeed = o.lastSeed = o.seed;
    if (!o.seedsText.empty()) {
        const size_t dash = o.seedsText.find('-');
        const auto a = ParseSeed(o.seedsText.substr(0, dash));
        // Without a dash the second half must be refused outright: npos + 1 wraps to 0, so substr
        // would return the whole text and "7" would pass as the range 7 to 7.
        const auto b =
            dash == std::string::npos ? std::nullopt : ParseSeed(o.seedsText.substr(dash + 1));
        if (!a || !b)
            return UsageError("--seeds: \"" + o.seedsText +
                              "\" is not a range of seeds such as 1-20");
        // Equal ends are allowed; 5-5 is one run, reported as a table.
        if (*a > *b) return UsageError("--seeds: the range " + o.seedsText + " runs backwards");
        o.firstSeed = *a;
        o.lastSeed = *b;
    }
    if (!o.minutesText.empty()) {
        size_t used = 0;
        try {
            o.minutes = std::stod(o.minutesText, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // stod stops at the first character it cannot use, so "60x" gives 60 with used = 2 of 3
        // characters. Comparing the lengths refuses such a text, and used = 0 marks one that stod
        // threw on.
        if (used == 0 || used != o.minutesText.size())
            return UsageError("--minutes: \"" + o.minutesText + "\" is not a number");
        // stod also reads words such as "nan" and "inf", which the finite test turns away.
        if (!std::isfinite(o.minutes) || o.minutes <= 0 || o.minutes > 1e6)
            return UsageError("--minutes: " + o.minutesText +
                              " is not a time to play (more than 0, at most 1000000)");
        // At 60 frames a second, less than half a frame's time would run no frame at all.
        if (o.minutes * 3600.0 < 0.5)
            return UsageError("--minutes: " + o.minutesText + " is less than one frame");
    }
    std::optional<GOD> player;
    if (!o.player.empty()) {
        // NONE is refused as a name, so from here on a filled player means a real god and an empty
        // one means that nobody was asked for.
        player = GodFromName(o.player);
        if (!player || *player == GOD::NONE)
            return UsageError("--autoplay-player: no god is called '" + o.player + "'");
    }

    GameContent content;
    try {
        content = LoadGameContent(o.content);
        InstallGameTexts(LoadTextCatalog(std::filesystem::path(o.content) / kTextsFolderName));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "talvenor-sim: %s\n", e.what());
        return 1;
    }

    engine::Log::SetEcho(false);
    // Saves go through the game's own store, so a kill loop can run on the simulator. The store
    // outlives the scenes, which save the settings as they go.
    std::unique_ptr<platform::SqliteDeviceStore> store;
    if (!o.dataDir.empty()) {
        if (!player) return UsageError("--data-dir needs --autoplay-player");
        engine::StoreStatus status;
        store = platform::SqliteDeviceStore::Open(std::filesystem::path(o.dataDir) / "store.db",
                                                  status);
        if (!store) {
            std::fprintf(stderr, "talvenor-sim: %s\n", status.message.c_str());
            return 1;
        }
    }
    std::vector<RunSummary> runs;
    // The loop has no condition and leaves at the bottom, after the last seed has run. A test for
    // seed <= lastSeed would always hold if the range ended at 18446744073709551615, since the
    // next step wraps to 0.
    for (uint64_t seed = o.firstSeed;; ++seed) {
        o.seed = seed;
        engine::Runtime runtime;
        runtime.hasScreen = false;
        // Each run starts a new sequence from its own seed instead of carrying on from the run
        // before it.
        engine::SeededRandom random(seed);
        runtime.Provide<engine::IRandom>(&random);
        if (store) runtime.Provide<engine::IDeviceStore>(store.get());
        // Filled in by the scene's builder below, which captures it by reference. It is used only
        // within this turn of the loop, while the runtime still exists.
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
        // Adding 0.5 before the cast rounds to the nearest frame: 0.0002 minutes are 0.72 frames
        // and run as 1. The largest time allowed gives 3,600,000,000 frames, too many for a signed
        // 32-bit count.
        const auto frames = static_cast<int64_t>(o.minutes * 60.0 * 60.0 + 0.5);
        int64_t ran = 0;
        const auto t0 = std::chrono::steady_clock::now();
        while (ran < frames) {
            // The time is worked out from the frame number instead of being summed up, so rounding
            // errors do not pile up over a long run. The first frame gets the time at its end, one
            // sixtieth of a second.
            runtime.Frame(kDt, static_cast<double>(ran + 1) * static_cast<double>(kDt));
            ++ran;
            if (ran == 1 && player) {
                // A slot that starts dead (a created god's) gives a world nobody fights in.
                const GodData* gd = host->world.gdc->GetGodData(*player);
                if (gd == nullptr || gd->commandInProgress == COMMAND::DEAD)
                    return UsageError("--autoplay-player: " + o.player +
                                      " is not alive at the start of a game");
            }
            // A survivor ends the run in every mode. The player's outcome does so only without
            // --until-end, and when neither comes the frame limit does. Both tests follow the
            // count, so ran includes the frame that decided it.
            if (host->survivor != GOD::NONE) break;
            if (player && !o.untilEnd && host->playerOutcome != WorldAutoPlay::Outcome::UNRESOLVED)
                break;
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

        if (o.seedsText.empty()) std::fputs(Report(*host, o, ran).c_str(), stdout);
        // The summary has to be taken here, because the runtime goes away at the end of this turn
        // and the table is printed only after the last seed.
        runs.push_back(Summarize(*host, seed));
        // Uses the frames that ran, not the number allowed, so a run that stopped early still
        // shows its true speed: 3600 frames are 60 seconds, and in half a second of wall time that
        // makes 120.
        const double gameSecs = static_cast<double>(ran) * static_cast<double>(kDt);
        std::fprintf(stderr, "speed: %.1f game seconds per wall second (%.3f s wall for %.0f s)\n",
                     wall > 0 ? gameSecs / wall : 0.0, wall, gameSecs);
        if (seed == o.lastSeed) break;
    }
    // Reached only when every seed has run; a run that fails returns from inside the loop and no
    // table is printed.
    if (!o.seedsText.empty()) std::fputs(SeedsReport(o, runs).c_str(), stdout);
    return 0;
}
