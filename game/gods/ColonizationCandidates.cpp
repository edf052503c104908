#include "game/gods/ColonizationCandidates.h"

#include <algorithm>
#include <bit>

namespace talvenor::game {

namespace {

constexpr int32_t kWords = (kYearCount + 63) / 64;

// One bit per table row, row 0 being year -500. Rows past the table's end stay clear.
struct YearMask {
    std::array<uint64_t, kWords> w{};

    void SetRange(int32_t lo, int32_t hi) {  // row indices, inclusive
        for (int32_t i = lo; i <= hi;) {
            const int32_t bit = i % 64;
            const int32_t n = std::min(64 - bit, hi - i + 1);
            const uint64_t bits = n == 64 ? ~uint64_t{0} : ((uint64_t{1} << n) - 1) << bit;
            w[static_cast<size_t>(i / 64)] |= bits;
            i += n;
        }
    }
    bool Test(int32_t i) const { return (w[static_cast<size_t>(i / 64)] >> (i % 64)) & 1; }
    // The first row at or after `from` whose bit is `set`, or kYearCount.
    int32_t Next(int32_t from, bool set) const {
        for (int32_t k = from / 64; k < kWords; ++k) {
            uint64_t word = set ? w[static_cast<size_t>(k)] : ~w[static_cast<size_t>(k)];
            if (k == from / 64) word &= ~uint64_t{0} << (from % 64);
            if (word != 0) return std::min(kYearCount, k * 64 + std::countr_zero(word));
        }
        return kYearCount;
    }
};

// Blank rows and the god's own rows of a column, in one pass without branches.
void ReadColumn(const ColonizationCandidates::Occupancy& occ, GOD god, YearMask& blank,
                YearMask& own) {
    for (int32_t k = 0; k < kWords; ++k) {
        uint64_t b = 0, o = 0;
        const int32_t base = k * 64;
        const int32_t n = std::min(64, kYearCount - base);
        for (int32_t j = 0; j < n; ++j) {
            const GOD g = occ[static_cast<size_t>(base + j)];
            b |= static_cast<uint64_t>(g == GOD::NONE) << j;
            o |= static_cast<uint64_t>(g == god) << j;
        }
        blank.w[static_cast<size_t>(k)] = b;
        own.w[static_cast<size_t>(k)] = o;
    }
}

// Vertical candidates of a column: each blank run [s, e] closed by an occupied row above (s - 1)
// or below (e + 1) that is the god's takes the rows of the run within the reach of that end.
void AddVertical(const YearMask& blank, const YearMask& own, int32_t reach, YearMask& out) {
    if (reach <= 0) return;
    for (int32_t s = blank.Next(0, true); s < kYearCount;) {
        const int32_t end = blank.Next(s, false);  // first occupied row after the run
        const int32_t e = end - 1;
        if (s > 0 && own.Test(s - 1)) out.SetRange(s, std::min(e, s - 1 + reach));
        if (end < kYearCount && own.Test(end)) out.SetRange(std::max(s, end - reach), e);
        if (end >= kYearCount) break;
        s = blank.Next(end, true);
    }
}

}  // namespace

std::vector<RegionByYearData> ColonizationCandidates::Find(GOD god, const std::vector<OwnRect>& own,
                                                           const Table& table) {
    std::array<bool, kRegionColumnCount> holds{};
    std::array<YearMask, kRegionColumnCount> cand{};
    for (const OwnRect& r : own) {
        const int32_t c = static_cast<int32_t>(r.rid) - 1;
        if (c < 0 || c >= kRegionColumnCount) continue;
        holds[static_cast<size_t>(c)] = true;
        // Horizontal: the blank rows of each neighbour over this rectangle's years.
        const int32_t lo = YearToIndex(std::max(r.fromYear, kFirstYear));
        const int32_t hi = YearToIndex(std::min(r.toYear, kLastYear));
        for (const int32_t n : {c - 1, c + 1}) {
            if (n < 0 || n >= kRegionColumnCount) continue;
            const Occupancy* occ = table.occupancy[static_cast<size_t>(n)];
            if (occ == nullptr) continue;
            YearMask& out = cand[static_cast<size_t>(n)];
            for (int32_t i = lo; i <= hi; ++i)
                out.w[static_cast<size_t>(i / 64)] |=
                    static_cast<uint64_t>((*occ)[static_cast<size_t>(i)] == GOD::NONE) << (i % 64);
        }
    }
    for (int32_t c = 0; c < kRegionColumnCount; ++c) {
        const auto uc = static_cast<size_t>(c);
        if (!holds[uc] || table.occupancy[uc] == nullptr || table.reach[uc] <= 0) continue;
        YearMask blank, mine;
        ReadColumn(*table.occupancy[uc], god, blank, mine);
        AddVertical(blank, mine, table.reach[uc], cand[uc]);
    }

    size_t count = 0;
    for (const YearMask& m : cand)
        for (uint64_t word : m.w) count += static_cast<size_t>(std::popcount(word));
    std::vector<RegionByYearData> cells;
    cells.reserve(count);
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
