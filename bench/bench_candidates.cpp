// The colonization candidate search on a crowded table: the rule as written (every rectangle
// walks every year of the table, reach by reach) against the blank-run search the game uses.
// Both must give the same cells in the same order; the program stops when they do not.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "game/gods/GodData.h"
#include "tests/gods/ColonizeWorld.h"
#include "tests/gods/LiteralCandidates.h"

namespace {

using namespace talvenor;
using game::GOD;
using game::REGION_ID;

constexpr int kHeldRectangles = 15;

// One table shared by every benchmark: 33 columns of varied breadth, 20 gods, and the measured
// god holding 15 rectangles spread over the table with blank stretches around them.
struct Table {
    game::colonize_test::ColonizeWorld w{25};
    game::GodData* god = nullptr;

    Table() {
        std::mt19937 rng(2024);
        auto uniform = [&rng](int32_t a, int32_t b) {
            return std::uniform_int_distribution<int32_t>(a, b)(rng);
        };
        for (game::RegionData* rd : w.gdc->regionDataArray) rd->breadth = uniform(10, 40);
        god = w.AddGod(GOD::HAN);
        god->goldToConsumeInThisCommand = 200;  // the largest reach
        god->chronicalBattleOffense = 125;
        std::vector<GOD> others;
        for (int32_t g = 1; g < game::kGodCount && others.size() < 19; ++g)
            if (static_cast<GOD>(g) != GOD::HAN) others.push_back(static_cast<GOD>(g));
        for (GOD g : others) w.AddGod(g);

        int held = 0;
        for (int32_t c = 1; c <= game::kRegionColumnCount; ++c) {
            const auto rid = static_cast<REGION_ID>(c);
            int32_t y = game::kFirstYear + uniform(0, 60);
            while (y <= game::kLastYear) {
                const int32_t to = std::min(game::kLastYear, y + uniform(10, 90));
                const bool mine = held < kHeldRectangles && uniform(0, 4) == 0;
                if (mine) {
                    w.AddRect(GOD::HAN, rid, y, to);
                    ++held;
                } else if (uniform(0, 2) > 0) {
                    w.AddRect(others[static_cast<size_t>(uniform(0, 18))], rid, y, to);
                }
                y = to + 1 + uniform(0, 80);
            }
        }
        w.Start();
    }
};

Table& SharedTable() {
    static Table table;
    return table;
}

void CheckSame() {
    Table& t = SharedTable();
    const auto fast = t.god->CreateColonizableRBYDataList();
    const auto slow = game::literal::CandidateCells(*t.god);
    bool same = fast.size() == slow.size();
    for (size_t i = 0; same && i < fast.size(); ++i)
        same = fast[i].rid == slow[i].rid && fast[i].year == slow[i].year;
    if (!same) {
        std::fprintf(stderr, "candidate cells differ: %zu fast, %zu literal\n", fast.size(),
                     slow.size());
        std::exit(1);
    }
    std::printf("%zu rectangles held, %zu candidate cells, identical\n",
                t.god->GetNormalORCList().size(), fast.size());
}

void BM_CandidatesLiteral(benchmark::State& state) {
    Table& t = SharedTable();
    for (auto _ : state) benchmark::DoNotOptimize(game::literal::CandidateCells(*t.god));
}
BENCHMARK(BM_CandidatesLiteral)->Unit(benchmark::kMicrosecond);

void BM_CandidatesFast(benchmark::State& state) {
    Table& t = SharedTable();
    for (auto _ : state) benchmark::DoNotOptimize(t.god->CreateColonizableRBYDataList());
}
BENCHMARK(BM_CandidatesFast)->Unit(benchmark::kMicrosecond);

// The strips themselves, as the automatic player asks for them: occupancy refresh, the search
// and the strip rectangles, which are removed again.
void BM_CandidateStrips(benchmark::State& state) {
    Table& t = SharedTable();
    for (auto _ : state) {
        const auto strips = t.god->CreateOccupiedRegionsToChooseFrom();
        benchmark::DoNotOptimize(strips.data());
        for (auto* s : strips) t.w.h.scene().DestroyImmediate(s->node());
    }
}
BENCHMARK(BM_CandidateStrips)->Unit(benchmark::kMicrosecond);

template <class F>
double MicrosPerCall(F&& f, int calls) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) benchmark::DoNotOptimize(f());
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / calls;
}

}  // namespace

int main(int argc, char** argv) {
    CheckSame();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Table& t = SharedTable();
    const double slow = MicrosPerCall([&] { return game::literal::CandidateCells(*t.god); }, 20);
    const double fast = MicrosPerCall([&] { return t.god->CreateColonizableRBYDataList(); }, 2000);
    std::printf("literal %.1f us, fast %.2f us per call: %.0f times faster\n", slow, fast,
                slow / fast);
    return 0;
}
