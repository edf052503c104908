// A full game save and load through the SQLite device store, next to the same data written as
// one JSON file per game file (fsync, then rename) in the same run. Goals: save under 1 ms and
// load under 2 ms, median.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/store/SqliteDeviceStore.h"

namespace {

using talvenor::engine::IDeviceStore;
using talvenor::engine::StoreStatus;
using talvenor::platform::SqliteDeviceStore;
namespace fs = std::filesystem;

// These counts fix the size of one save: 2 general files, 31 god files and 100 item files, 133 in
// all for the JSON side. The 300 rectangles share one list.
constexpr int kGods = 31;
constexpr int kItems = 100;
constexpr int kRectangles = 300;
const std::string kGame = "TQ_Data_HAN";

// One god's data, kept as three typed lists under the file name the god is saved by.
struct God {
    std::string file;
    std::vector<int32_t> ints;
    std::vector<float> floats;
    std::vector<std::string> strings;
};

// Sizes of a real game: every god, every catalogue item, a well-filled table.
struct Game {
    std::vector<int32_t> cleared{1, 5, 17};
    std::vector<int32_t> tutorials{0, 1, 2, 3, 4, 5, 6};
    std::vector<int32_t> rectangles;
    std::vector<God> gods;
    std::vector<std::pair<std::string, std::vector<int32_t>>> items;

    // Every value comes from the loop indexes alone, so both stores write identical data and each
    // run repeats the last.
    Game() {
        for (int r = 0; r < kRectangles; ++r) {
            // Four ints per rectangle in one flat list, 1200 in total. For r = 40 they are 8, 10,
            // -460 and -360.
            rectangles.insert(rectangles.end(), {r % 33 + 1, r % 31 + 1, -500 + r, -400 + r});
        }
        // God 3 gets the file TQ_Data_HANGDGOD03, ints 3000, 3037 and so on up to 3888, and floats
        // from 4.5 up to about 5.0.
        for (int g = 0; g < kGods; ++g) {
            God god{fmt::format("{}GDGOD{:02}", kGame, g), {}, {}, {}};
            for (int i = 0; i < 25; ++i) god.ints.push_back(g * 1000 + i * 37);
            for (int i = 0; i < 6; ++i)
                god.floats.push_back(static_cast<float>(g) * 1.5f + static_cast<float>(i) * 0.1f);
            // The strings include multi-byte UTF-8 and, unless g is divisible by 3, an empty last
            // entry, so both are part of what is written and read back.
            god.strings = {fmt::format("GOD{:02}", g), fmt::format("God number {}", g),
                           fmt::format("神{}", g), g % 3 ? "" : "Gladius"};
            gods.push_back(std::move(god));
        }
        // Item names contain spaces and serve both as the store's file key and as a JSON file
        // name. Item 40 holds 100, 100, 70, 20, 10, -260, 240, 7 and 9.
        for (int i = 0; i < kItems; ++i) {
            items.emplace_back(
                fmt::format("{}IDSword of the age {}", kGame, i),
                std::vector<int32_t>{100, 100, 30 + i, 20, 10, -300 + i, 200 + i, i % 33, i % 31});
        }
    }
};

// Built on the first call and shared by the benchmarks after that; callers get a const reference,
// so none can change the data for the next.
const Game& TheGame() {
    static const Game game;
    return game;
}

fs::path ScratchDir(const char* name) {
    // mkdtemp overwrites the six X's in place, so the template has to be a mutable string;
    // afterwards it holds the name of the new directory. The caller removes that directory.
    std::string tmpl =
        (fs::temp_directory_path() / fmt::format("talvenor-bench-{}-XXXXXX", name)).string();
    if (!mkdtemp(tmpl.data())) std::abort();
    return tmpl;
}

// Puts the whole save into one transaction, where the JSON side syncs file by file. The && chain
// stops at the first failed write, and the lambda hands that result to Transaction. Only orbAmount
// and playedSecs follow the counter; all other values are the same on each call.
bool SaveToStore(IDeviceStore& s, const Game& game, int32_t counter) {
    return s.Transaction([&] {
        bool ok =
            s.SaveIntList("TQ_Data_SV", "clearedGodList", game.cleared) &&
            s.SaveIntList("TQ_Data_SV", "tutorialsShownList", game.tutorials) &&
            s.SaveInt("TQ_Data_SV", "lastAutoSavedGod", 17) &&
            s.SaveInt("TQ_Data_SV", "versionNumber", 140) &&
            s.SaveString("TQ_Data_SV", "playerNetworkID", "K7Q2M9X4") &&
            s.SaveInt("TQ_Data_SV", "orbAmount", counter) &&
            s.SaveDateTime("TQ_Data_SV", "dateTimeLastOrbObtained", {2026, 12, 23, 12, 0, 0}) &&
            s.SaveInt(kGame, "gameLevel", 2) && s.SaveInt(kGame, "playerGod", 17) &&
            s.SaveFloat(kGame, "playedSecs", static_cast<float>(counter)) &&
            s.SaveFloat(kGame, "passedMainSceneSecs", 1000.5f) &&
            s.SaveFloat(kGame, "secsUntilNewGodAppearance", 30.25f) &&
            s.SaveDateTime(kGame, "gameSavedDateTime", {2026, 12, 23, 12, 0, 0}) &&
            s.SaveInt(kGame, "ORC_amount", kRectangles) &&
            s.SaveIntList(kGame, "ORC_save_int_list", game.rectangles) &&
            s.SaveInt(kGame, "Expanding_ORC_amount", 0) &&
            s.SaveIntList(kGame, "Expanding_ORC_save_int_list", {});
        // Once ok is false the remaining passes skip their writes, so a failure above or in one
        // god carries through to the end.
        for (const God& god : game.gods) {
            ok = ok && s.SaveIntList(god.file, "int_list", god.ints) &&
                 s.SaveFloatList(god.file, "float_list", god.floats) &&
                 s.SaveStringList(god.file, "str_list", god.strings);
        }
        for (const auto& [file, ints] : game.items) ok = ok && s.SaveFileIntList(file, ints);
        return ok;
    });
}

// Asks for each value SaveToStore writes and counts the results that test true. With everything
// found that is 17 general values, 31 * 3 = 93 god lists and 100 item lists, 210 in total. The
// tags and types here must be kept in step with SaveToStore.
size_t LoadFromStore(IDeviceStore& s, const Game& game) {
    size_t n = 0;
    auto count = [&](const auto& v) { n += v ? 1 : 0; };
    for (const char* tag : {"clearedGodList", "tutorialsShownList"})
        count(s.LoadIntList("TQ_Data_SV", tag));
    for (const char* tag : {"lastAutoSavedGod", "versionNumber", "orbAmount"})
        count(s.LoadInt("TQ_Data_SV", tag));
    count(s.LoadString("TQ_Data_SV", "playerNetworkID"));
    count(s.LoadDateTime("TQ_Data_SV", "dateTimeLastOrbObtained"));
    for (const char* tag : {"gameLevel", "playerGod", "ORC_amount", "Expanding_ORC_amount"})
        count(s.LoadInt(kGame, tag));
    for (const char* tag : {"playedSecs", "passedMainSceneSecs", "secsUntilNewGodAppearance"})
        count(s.LoadFloat(kGame, tag));
    count(s.LoadDateTime(kGame, "gameSavedDateTime"));
    for (const char* tag : {"ORC_save_int_list", "Expanding_ORC_save_int_list"})
        count(s.LoadIntList(kGame, tag));
    for (const God& god : game.gods) {
        count(s.LoadIntList(god.file, "int_list"));
        count(s.LoadFloatList(god.file, "float_list"));
        count(s.LoadStringList(god.file, "str_list"));
    }
    for (const auto& [file, ints] : game.items) count(s.LoadFileIntList(file));
    return n;
}

// --- The baseline: one JSON document per game file, made durable one by one.

void WriteDurably(const fs::path& path, const std::string& bytes) {
    // The temporary file sits beside its target, so the rename stays within one file system and
    // can replace the old file in one step.
    const std::string tmp = path.string() + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // A short write counts as a failure too. The fsync has to come before the rename; otherwise
    // the final name could survive a power cut while pointing at bytes that never reached the
    // disk.
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0)
        std::abort();
    ::close(fd);
    fs::rename(tmp, path);
}

// Writes the same values as SaveToStore, but each of the 133 files costs its own open, write,
// fsync and rename, even when its content has not changed since the last save.
void SaveToJsonFiles(const fs::path& dir, const Game& game, int32_t counter) {
    using nlohmann::json;
    WriteDurably(dir / "TQ_Data_SV.json", json{{"clearedGodList", game.cleared},
                                               {"tutorialsShownList", game.tutorials},
                                               {"lastAutoSavedGod", 17},
                                               {"versionNumber", 140},
                                               {"playerNetworkID", "K7Q2M9X4"},
                                               {"orbAmount", counter},
                                               {"dateTimeLastOrbObtained", "2026-12-23T12:00:00"}}
                                              .dump());
    // The empty list is spelled json::array() so that it is stored as []; plain braces would
    // become null.
    WriteDurably(dir / (kGame + ".json"), json{{"gameLevel", 2},
                                               {"playerGod", 17},
                                               {"playedSecs", static_cast<float>(counter)},
                                               {"passedMainSceneSecs", 1000.5f},
                                               {"secsUntilNewGodAppearance", 30.25f},
                                               {"gameSavedDateTime", "2026-12-23T12:00:00"},
                                               {"ORC_amount", kRectangles},
                                               {"ORC_save_int_list", game.rectangles},
                                               {"Expanding_ORC_amount", 0},
                                               {"Expanding_ORC_save_int_list", json::array()}}
                                              .dump());
    for (const God& god : game.gods) {
        // Three pairs that each start with a string are taken by the JSON library as an object
        // with three keys, not as nested arrays.
        WriteDurably(
            dir / (god.file + ".json"),
            json{{"int_list", god.ints}, {"float_list", god.floats}, {"str_list", god.strings}}
                .dump());
    }
    // The parentheses turn the vector itself into a flat array. Braces would pick the
    // initializer-list constructor and wrap it in a second array, which LoadFromJsonFiles could
    // not read as a list of ints.
    for (const auto& [file, ints] : game.items)
        WriteDurably(dir / (file + ".json"), json(ints).dump());
    // A rename changes the directory, so one fsync of the directory after the last file makes all
    // the new names durable together.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(dfd);
    ::close(dfd);
}

// Reads the whole file into memory before parsing. A missing file yields empty text, which parse
// rejects by throwing, as it does malformed JSON.
nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return nlohmann::json::parse(bytes.str());
}

size_t LoadFromJsonFiles(const fs::path& dir, const Game& game) {
    // The size of a JSON object is its number of keys: 7 here plus 10 for the game file, the same
    // 17 values LoadFromStore counts.
    size_t n = ReadJson(dir / "TQ_Data_SV.json").size() + ReadJson(dir / (kGame + ".json")).size();
    for (const God& god : game.gods) {
        // Converting to typed vectors makes this side pay for decoding as well as parsing. Each
        // non-empty list adds one, so a full load again comes to 210.
        auto doc = ReadJson(dir / (god.file + ".json"));
        n += doc["int_list"].get<std::vector<int32_t>>().size() > 0;
        n += doc["float_list"].get<std::vector<float>>().size() > 0;
        n += doc["str_list"].get<std::vector<std::string>>().size() > 0;
    }
    for (const auto& [file, ints] : game.items)
        n += ReadJson(dir / (file + ".json")).get<std::vector<int32_t>>().size() > 0;
    return n;
}

// Failure shows as a null store, and the process then aborts, since there would be nothing to
// measure.
std::unique_ptr<SqliteDeviceStore> OpenStore(const fs::path& dir) {
    StoreStatus status;
    auto store = SqliteDeviceStore::Open(dir / "store.db", status);
    if (!store) std::abort();
    return store;
}

void BM_SqliteSave(benchmark::State& state) {
    const fs::path dir = ScratchDir("sqlite");
    auto store = OpenStore(dir);
    int32_t counter = 0;
    for (auto _ : state) {
        // The counter goes up on each pass, so no save is an exact repeat of the one before it.
        if (!SaveToStore(*store, TheGame(), ++counter)) state.SkipWithError("save failed");
    }
    // The store is destroyed before its directory is deleted, so the files do not vanish under a
    // live owner.
    store.reset();
    fs::remove_all(dir);
}

void BM_SqliteLoad(benchmark::State& state) {
    const fs::path dir = ScratchDir("sqlite");
    auto store = OpenStore(dir);
    // Saved once outside the timed loop, so that only the loads are measured. DoNotOptimize keeps
    // the count from being discarded as unused.
    SaveToStore(*store, TheGame(), 1);
    for (auto _ : state) benchmark::DoNotOptimize(LoadFromStore(*store, TheGame()));
    store.reset();
    fs::remove_all(dir);
}

// Opening checks every value's checksum; it runs once per launch, not per save.
void BM_SqliteOpen(benchmark::State& state) {
    const fs::path dir = ScratchDir("sqlite");
    {
        // The inner scope destroys this store before timing starts, so the timed opens do not run
        // beside it.
        auto store = OpenStore(dir);
        SaveToStore(*store, TheGame(), 1);
    }
    // The returned store is a temporary that dies at the end of the statement, so each pass times
    // closing as well as opening.
    for (auto _ : state) benchmark::DoNotOptimize(OpenStore(dir));
    fs::remove_all(dir);
}

void BM_JsonFilesSave(benchmark::State& state) {
    const fs::path dir = ScratchDir("json");
    int32_t counter = 0;
    // From the second pass on, every rename replaces an existing file, as it would for a game
    // saved over itself.
    for (auto _ : state) SaveToJsonFiles(dir, TheGame(), ++counter);
    fs::remove_all(dir);
}

void BM_JsonFilesLoad(benchmark::State& state) {
    const fs::path dir = ScratchDir("json");
    SaveToJsonFiles(dir, TheGame(), 1);
    for (auto _ : state) benchmark::DoNotOptimize(LoadFromJsonFiles(dir, TheGame()));
    fs::remove_all(dir);
}

// Seven repetitions are what give the report a median to hold against the goals; the single runs
// are left out.
#define STORE_BENCH(fn) \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true)

// Benchmarks run in registration order by default, which puts each SQLite figure next to its JSON
// counterpart. Opening has none and comes last.
STORE_BENCH(BM_SqliteSave);
STORE_BENCH(BM_JsonFilesSave);
STORE_BENCH(BM_SqliteLoad);
STORE_BENCH(BM_JsonFilesLoad);
STORE_BENCH(BM_SqliteOpen);

}  // namespace

BENCHMARK_MAIN();
