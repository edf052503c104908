#include "game/gods/ColonizationCandidates.h"

#include <algorithm>
#include <bit>

namespace talvenor::game {

namespace {

constexpr int32_t kWords = (kYearCount + 63) / 64;

// One bit per table row, row 0 being year -500.
struct YearMask {
    std::array<uint64_t, kWords> w{};

    void SetRange(int32_t lo, int32_t hi) {  // row indices, inclusive
        for (int32_t i = lo; i <= hi;) {
            const int32_t word = i / 64;
            const int32_t bit = i % 64;
            const int32_t n = std::min(64 - bit, hi - i + 1);
            const uint64_t bits = n == 64 ? ~uint64_t{0} : ((uint64_t{1} << n) - 1) << bit;
            w[static_cast<size_t>(word)] |= bits;
            i += n;
        }
    }
    bool Any() const {
        return std::any_of(w.begin(), w.end(), [](uint64_t x) { return x != 0; });
    }
};

YearMask BlankRows(const ColonizationCandidates::Occupancy& occ) {
    YearMask m;
    for (int32_t i = 0; i < kYearCount; ++i)
        if (occ[static_cast<size_t>(i)] == GOD::NONE)
            m.w[static_cast<size_t>(i / 64)] |= uint64_t{1} << (i % 64);
    return m;
}

// Vertical candidates of a column: each blank run [s, e] closed by an occupied row above (s - 1)
// or below (e + 1) that is the god's takes the rows of the run within the reach of that end.
void AddVertical(GOD god, const ColonizationCandidates::Occupancy& occ, int32_t reach,
                 YearMask& out) {
    if (reach <= 0) return;
    int32_t i = 0;
    while (i < kYearCount) {
        if (occ[static_cast<size_t>(i)] != GOD::NONE) {
            ++i;
            continue;
        }
        const int32_t s = i;
        while (i < kYearCount && occ[static_cast<size_t>(i)] == GOD::NONE) ++i;
        const int32_t e = i - 1;
        if (s > 0 && occ[static_cast<size_t>(s - 1)] == god)
            out.SetRange(s, std::min(e, s - 1 + reach));
        if (e + 1 < kYearCount && occ[static_cast<size_t>(e + 1)] == god)
            out.SetRange(std::max(s, e + 1 - reach), e);
    }
}

}  // namespace

std::vector<RegionByYearData> ColonizationCandidates::Find(GOD god, const std::vector<OwnRect>& own,
                                                           const Table& table) {
    std::array<YearMask, kRegionColumnCount> held{};
    std::array<bool, kRegionColumnCount> holds{};
    for (const OwnRect& r : own) {
        const int32_t c = static_cast<int32_t>(r.rid) - 1;
        if (c < 0 || c >= kRegionColumnCount) continue;
        const int32_t lo = std::max(r.fromYear, kFirstYear);
        const int32_t hi = std::min(r.toYear, kLastYear);
        holds[static_cast<size_t>(c)] = true;
        if (lo <= hi) held[static_cast<size_t>(c)].SetRange(YearToIndex(lo), YearToIndex(hi));
    }

    std::array<YearMask, kRegionColumnCount> cand{};
    for (int32_t c = 0; c < kRegionColumnCount; ++c) {
        const auto uc = static_cast<size_t>(c);
        if (!holds[uc]) continue;
        if (table.occupancy[uc] != nullptr)
            AddVertical(god, *table.occupancy[uc], table.reach[uc], cand[uc]);
        if (!held[uc].Any()) continue;
        for (const int32_t n : {c - 1, c + 1}) {
            if (n < 0 || n >= kRegionColumnCount) continue;
            const auto un = static_cast<size_t>(n);
            if (table.occupancy[un] == nullptr) continue;
            const YearMask blank = BlankRows(*table.occupancy[un]);
            for (int32_t k = 0; k < kWords; ++k) {
                const auto uk = static_cast<size_t>(k);
                cand[un].w[uk] |= held[uc].w[uk] & blank.w[uk];
            }
        }
    }

    std::vector<RegionByYearData> cells;
    for (int32_t c = 0; c < kRegionColumnCount; ++c) {
        const auto uc = static_cast<size_t>(c);
        for (int32_t k = 0; k < kWords; ++k) {
            uint64_t bits = cand[uc].w[static_cast<size_t>(k)];
            while (bits != 0) {
                const int32_t b = std::countr_zero(bits);
                bits &= bits - 1;
                RegionByYearData cell;
                cell.rid = static_cast<REGION_ID>(c + 1);
                cell.year = IndexToYear(k * 64 + b);
                cells.push_back(cell);
            }
        }
    }
    return cells;
}

}  // namespace talvenor::game
