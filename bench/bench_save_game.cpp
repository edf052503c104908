// The automatic save and the load of a full game: the real main scene built from the content
// (every god, the whole item catalogue, the starting territory) on the SQLite device store.
// Goals: save under 1 ms and load under 2 ms, median.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/Log.h"
#include "engine/services/IDeviceStore.h"
#include "game/flow/WorldBuilder.h"
#include "game/world/ContentLoader.h"
#include "game/world/GameDataController.h"
#include "platform/store/SqliteDeviceStore.h"
#include "tests/harness/Harness.h"

namespace {

namespace tg = talvenor::game;
namespace te = talvenor::engine;
namespace fs = std::filesystem;

class SavedGameWorld {
  public:
    SavedGameWorld() {
        std::string tmpl = (fs::temp_directory_path() / "talvenor-bench-save-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        dir_ = tmpl;
        te::StoreStatus status;
        store_ = talvenor::platform::SqliteDeviceStore::Open(dir_ / "store.db", status);
        if (!store_) std::abort();
        h_ = std::make_unique<talvenor::testing::Harness>();
        h_->runtime.Provide<te::IDeviceStore>(store_.get());
        h_->runtime.RegisterScene("Main",
                                  [this](te::Scene& s) { parts_ = tg::BuildWorld(s, content_); });
        h_->runtime.LoadScene("Main");
        h_->Frames(2);
        gdc()->playerGod = tg::GOD::HAN;
        gdc()->playerGodData = gdc()->GetGodData(tg::GOD::HAN);
    }
    ~SavedGameWorld() {
        h_.reset();
        store_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    tg::GameDataController* gdc() const { return parts_.gdc; }
    // Frees the rectangles a load replaced, as the frame after it would.
    void NextFrame() { h_->Frames(1); }

  private:
    fs::path dir_;
    std::unique_ptr<talvenor::platform::SqliteDeviceStore> store_;
    tg::GameContent content_ = tg::LoadGameContent(TALVENOR_CONTENT_DIR);
    tg::WorldParts parts_;
    std::unique_ptr<talvenor::testing::Harness> h_;
};

// The game's log lines would dominate the figures; they are part of every real save, though,
// so they are measured with a sink that drops them rather than switched off.
int QuietLog() {
    return te::Log::AddSink([](const std::string&) {});
}

void BM_AutomaticSave(benchmark::State& state) {
    QuietLog();
    SavedGameWorld world;
    for (auto _ : state) {
        if (!world.gdc()->SaveGameData()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_AutomaticSave)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_LoadGame(benchmark::State& state) {
    QuietLog();
    SavedGameWorld world;
    if (!world.gdc()->SaveGameData()) state.SkipWithError("save failed");
    for (auto _ : state) {
        if (!world.gdc()->LoadGameData(tg::GOD::HAN, false)) state.SkipWithError("load failed");
        state.PauseTiming();
        world.NextFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
