// libFuzzer target for the content loader. The first byte picks the content file the input
// replaces (columns, gods or items); the other files stay the authored ones. Whatever the file
// holds, the loader either returns content inside every documented range or refuses with a
// ContentError whose message is whole (no control characters) and names the file; it never
// throws anything else, crashes, hangs or reads out of bounds.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/world/ContentLoader.h"

namespace fs = std::filesystem;
namespace tg = talvenor::game;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

const fs::path& Folder() {
    static const fs::path folder = [] {
        const fs::path f =
            fs::temp_directory_path() / ("talvenor-fuzz-content-" + std::to_string(::getpid()));
        fs::create_directories(f);
        for (const auto& entry : fs::directory_iterator(TALVENOR_CONTENT_DIR))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                fs::copy_file(entry.path(), f / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Folder(), ec);
        });
        return f;
    }();
    return folder;
}

void CheckRanges(const tg::GameContent& c) {
    for (const auto& col : c.columns) Check(col.breadth >= 1 && col.breadth <= tg::kMaxBreadth);
    for (const auto& g : c.gods) {
        for (int32_t v : {g.maxTerritorialBattleOffense, g.maxChronicalBattleOffense,
                          g.maxIntellect, g.maxSpeed})
            Check(v >= 1 && v <= tg::kMaxParameterLimit);
        Check(g.maxHeart >= 1 && g.maxHeart <= tg::kMaxHeartLimit);
        Check(g.maxGold >= 1 && g.maxGold <= tg::kMaxGoldLimit);
        Check(g.maxEnhancementStoneAmount >= 1 &&
              g.maxEnhancementStoneAmount <= tg::kMaxStoneLimit);
        Check(g.territory.size() <= tg::kMaxTerritoryRectangles);
        for (const auto& t : g.territory)
            Check(t.fromYear >= tg::kFirstYear && t.toYear <= tg::kLastYear &&
                  t.fromYear <= t.toYear);
    }
    Check(c.items.size() <= tg::kMaxCatalogueItems);
    for (const auto& it : c.items) {
        Check(it.maxDurability >= 0 && it.maxDurability <= tg::kMaxDurabilityLimit);
        for (char ch : it.name) Check(static_cast<unsigned char>(ch) >= 0x20 && ch != '/');
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view names[] = {tg::kColumnsFileName, tg::kGodsFileName, tg::kItemsFileName};
    const std::string_view name = names[data[0] % 3];
    const fs::path& folder = Folder();
    const fs::path file = folder / name;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    try {
        CheckRanges(tg::LoadGameContent(folder));
    } catch (const tg::ContentError& e) {
        const std::string message = e.what();
        Check(message.find(std::string(name)) != std::string::npos);
        for (char ch : message) Check(static_cast<unsigned char>(ch) >= 0x20);
    }
    fs::copy_file(fs::path(TALVENOR_CONTENT_DIR) / name, file,
                  fs::copy_options::overwrite_existing);
    return 0;
}
