#include "game/world/TextCatalog.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "game/world/ContentLoader.h"

namespace talvenor::game {

bool TextCatalog::Add(std::string key, BilingualText text) {
    return texts_.emplace(std::move(key), std::move(text)).second;
}

const BilingualText& TextCatalog::Get(std::string_view key) const {
    if (const auto it = texts_.find(key); it != texts_.end()) return it->second;
    // Kept per key so the reference stays valid; only reached by a key no content names.
    static std::mutex missingMutex;
    // Map nodes do not move on insertion, so references returned earlier survive later misses.
    static std::map<std::string, BilingualText, std::less<>> missing;
    std::lock_guard lock(missingMutex);
    auto [it, added] = missing.try_emplace(std::string(key), BilingualText{});
    if (added) it->second = {std::string(key), std::string(key)};
    return it->second;
}

bool TextCatalog::Has(std::string_view key) const {
    return texts_.find(key) != texts_.end();
}

namespace {

std::mutex& CatalogMutex() {
    static std::mutex m;
    return m;
}

// The vector may reallocate, but each catalogue stays at its own heap address.
std::vector<std::unique_ptr<TextCatalog>>& Installed() {
    static std::vector<std::unique_ptr<TextCatalog>> catalogs;
    return catalogs;
}

}  // namespace

const TextCatalog& GameTexts() {
    // Held through the load, so simultaneous first callers load the files once.
    std::lock_guard lock(CatalogMutex());
    auto& catalogs = Installed();
    if (catalogs.empty()) {
        catalogs.push_back(std::make_unique<TextCatalog>(
            LoadTextCatalog(std::filesystem::path(TALVENOR_CONTENT_DIR) / kTextsFolderName)));
    }
    return *catalogs.back();
}

void InstallGameTexts(TextCatalog catalog) {
    std::lock_guard lock(CatalogMutex());
    auto& catalogs = Installed();
    if (!catalogs.empty() && *catalogs.back() == catalog) return;
    catalogs.push_back(std::make_unique<TextCatalog>(std::move(catalog)));
}

}  // namespace talvenor::game
