/*
 * Packs rectangles of the table into a flat int list, four per record, and unpacks them again.
 * Decoding works out the record width from the stored amount, then checks each record by itself,
 * so a bad one is dropped without losing its neighbours.
 */
#include "game/persistence/RectangleRecords.h"

#include "engine/Log.h"
#include "game/persistence/EnumEntry.h"

namespace talvenor::game {

std::vector<int32_t> RectangleRecords::Encode(const std::vector<RectangleRecord>& records) {
    std::vector<int32_t> list;
    list.reserve(records.size() * kStride);
    for (const RectangleRecord& r : records) {
        list.push_back(static_cast<int32_t>(r.occupiedRegionID));
        list.push_back(static_cast<int32_t>(r.occupingGod));
        list.push_back(r.fromYear);
        list.push_back(r.toYear);
    }
    return list;
}

std::vector<RectangleRecord> RectangleRecords::Decode(std::optional<int32_t> amount,
                                                      const std::vector<int32_t>& list,
                                                      std::string_view where) {
    std::vector<RectangleRecord> out;
    // A missing amount counts as 0 and gives no records, whatever the list holds.
    const int64_t n = amount.value_or(0);
    if (n <= 0) return out;
    const int64_t length = static_cast<int64_t>(list.size());
    int64_t count = n;
    // An amount of 2 with 12 ints gives a stride of 6: records start at 0 and 6, and the last two
    // ints of each are ignored.
    int64_t stride = length / n;
    if (stride < kStride) {
        engine::Log::Errorf("{}: amount {} does not fit a list of {} ints; reading {} records",
                            where, n, length, length / kStride);
        // An amount of 5 with 12 ints would give a stride of 2, so three records of four are read
        // instead.
        count = length / kStride;
        stride = kStride;
    }
    out.reserve(static_cast<size_t>(count));
    for (int64_t k = 0; k < count; ++k) {
        const int64_t offset = k * stride;
        if (offset + kStride > length) break;
        const auto at = [&](int64_t i) { return list[static_cast<size_t>(offset + i)]; };
        const std::string record = fmt::format("{} record {}", where, k);
        const auto column = EnumFromStored<REGION_ID>(at(0), record);
        const auto god = EnumFromStored<GOD>(at(1), record);
        // EnumFromStored has already logged the bad number.
        if (!column || !god) continue;
        // Equal years pass, as a rectangle one year long.
        if (*column == REGION_ID::NONE || !IsYearInTable(at(2)) || !IsYearInTable(at(3)) ||
            at(2) > at(3)) {
            engine::Log::Errorf("{}: not a rectangle of the table ({} {} {}..{}); skipped", record,
                                at(0), at(1), at(2), at(3));
            continue;
        }
        out.push_back({*column, *god, at(2), at(3)});
    }
    return out;
}

}  // namespace talvenor::game
