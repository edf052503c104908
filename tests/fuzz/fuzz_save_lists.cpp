// libFuzzer target for the readers of the lists inside a saved game: a god's int, float and
// string lists, an item's two lists and the two rectangle lists. Whatever a damaged or foreign
// save holds, a reader stays inside its list, takes only entries that are there, keeps every
// enumeration field a member of its type and every running value (the speed-up, a planned raise,
// a repair timer) in its range, and what it yields writes and reads back unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "game/persistence/GodRecord.h"
#include "game/persistence/ItemRecord.h"
#include "game/persistence/RectangleRecords.h"

namespace tg = talvenor::game;

namespace {

std::vector<int32_t> IntsOf(const uint8_t* data, size_t size) {
    std::vector<int32_t> ints(size / 4);
    if (!ints.empty()) std::memcpy(ints.data(), data, ints.size() * 4);
    return ints;
}

std::vector<float> FloatsOf(const uint8_t* data, size_t size) {
    std::vector<float> floats(size / 4);
    if (!floats.empty()) std::memcpy(floats.data(), data, floats.size() * 4);
    return floats;
}

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

void FuzzGod(const uint8_t* data, size_t size) {
    const std::vector<int32_t> ints = IntsOf(data, size);
    tg::GodRecord start;
    start.commandInProgress = tg::COMMAND::REST;
    start.experience = -77;
    start.enhanceCommandSpeed = true;
    start.enhancingIntAmount = 9;
    tg::GodRecord r = start;
    r.ReadIntList(ints, "fuzz");
    Check(tg::IsDefined(r.originRegionID) && tg::IsDefined(r.mainBGM) &&
          tg::IsDefined(r.commandInProgress) && tg::IsDefined(r.previousCIP) &&
          tg::IsDefined(r.imageGod));
    const std::vector<int32_t> out = r.ToIntList();
    const std::vector<int32_t> before = start.ToIntList();
    Check(out.size() == tg::GodRecord::kIntCount);
    for (size_t i = 0; i < out.size(); ++i) {
        const bool absent = i >= ints.size() || i == tg::GodRecord::kRegionAmountIndex;
        // The running values of a command never come from the game before the load.
        if (i >= tg::GodRecord::kSpeedUpIndex)
            Check(out[i] >= 0 && (!absent || out[i] == 0) &&
                  (i > tg::GodRecord::kSpeedUpIndex || out[i] <= 1));
        // Past the list's end, and the derived region amount, keep the running value.
        else if (absent)
            Check(out[i] == before[i]);
    }
    tg::GodRecord again = start;
    again.ReadIntList(out, "fuzz");
    Check(again.ToIntList() == out);

    const std::vector<float> floats = FloatsOf(data, size);
    tg::GodRecord f = start;
    f.ReadFloatList(floats);
    const std::vector<float> fout = f.ToFloatList();
    const std::vector<float> fbefore = start.ToFloatList();
    Check(fout.size() == tg::GodRecord::kFloatCount);
    for (size_t i = 0; i < fout.size(); ++i)
        Check(SameBits(fout[i], i < floats.size() ? floats[i] : fbefore[i]));

    // Strings: the input cut at zero bytes.
    std::vector<std::string> strs(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            strs.emplace_back();
        else
            strs.back().push_back(static_cast<char>(data[i]));
    }
    tg::GodRecord s = start;
    s.ReadStringList(strs);
    const std::vector<std::string> sout = s.ToStringList();
    Check(sout.size() == tg::GodRecord::kStringCount);
    for (size_t i = 0; i < sout.size() && i < strs.size(); ++i) Check(sout[i] == strs[i]);
}

void FuzzItem(const uint8_t* data, size_t size) {
    const std::vector<int32_t> ints = IntsOf(data, size);
    tg::ItemRecord start;
    start.proficiency = 4242;
    tg::ItemRecord r = start;
    r.ReadList(ints, "fuzz");
    Check(tg::IsDefined(r.offense) && tg::IsDefined(r.defense) && tg::IsDefined(r.trick) &&
          tg::IsDefined(r.originRegionID) && tg::IsDefined(r.ownerGod));
    const std::vector<int32_t> out = r.ToList();
    Check(out.size() == tg::ItemRecord::kCount);
    if (ints.size() < tg::ItemRecord::kCount) Check(r.proficiency == 4242);
    tg::ItemRecord again = start;
    again.ReadList(out, "fuzz");
    Check(again.ToList() == out);

    const std::vector<float> floats = FloatsOf(data, size);
    tg::ItemRecord f = start;
    f.recoverSec = 5;
    f.ReadFloatList(floats, "fuzz");
    Check(f.recoverSec >= 0 && f.recoverSec <= tg::ItemRecord::kMaxRecoverSec);
    if (floats.empty()) Check(f.recoverSec == 0);
    const std::vector<float> fout = f.ToFloatList();
    Check(fout.size() == tg::ItemRecord::kFloatCount);
    tg::ItemRecord fagain = start;
    fagain.ReadFloatList(fout, "fuzz");
    Check(SameBits(fagain.recoverSec, f.recoverSec));
}

void FuzzRectangles(const uint8_t* data, size_t size) {
    if (size < 5) return;
    std::optional<int32_t> amount;
    if (data[0] & 1) {
        int32_t a;
        std::memcpy(&a, data + 1, 4);
        amount = a;
    }
    const std::vector<int32_t> list = IntsOf(data + 5, size - 5);
    const auto records = tg::RectangleRecords::Decode(amount, list, "fuzz");
    Check(records.size() <= list.size() / tg::RectangleRecords::kStride);
    if (amount && *amount > 0) Check(records.size() <= static_cast<size_t>(*amount));
    for (const tg::RectangleRecord& r : records) {
        Check(tg::IsDefined(r.occupiedRegionID) && r.occupiedRegionID != tg::REGION_ID::NONE);
        Check(tg::IsDefined(r.occupingGod));
        Check(tg::IsYearInTable(r.fromYear) && tg::IsYearInTable(r.toYear) &&
              r.fromYear <= r.toYear);
    }
    // What the reader yields is what the writer writes, amount and all.
    const std::vector<int32_t> written = tg::RectangleRecords::Encode(records);
    Check(tg::RectangleRecords::Decode(static_cast<int32_t>(records.size()), written, "fuzz") ==
          records);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The readers report every refused value; the fuzzer does not need to hear them.
    talvenor::engine::Log::AddSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    switch (data[0] % 3) {
        case 0:
            FuzzGod(data + 1, size - 1);
            break;
        case 1:
            FuzzItem(data + 1, size - 1);
            break;
        default:
            FuzzRectangles(data + 1, size - 1);
            break;
    }
    return 0;
}
