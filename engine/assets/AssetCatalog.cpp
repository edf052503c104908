/*
 * Turns asset names into paths by looking them up in a fixed list and joining the entry's relative
 * path to one directory. Lookups by Find and PathOf never touch the disk; Require and
 * CheckAllPresent do, the first throwing for a single asset, the second gathering every problem
 * into one result.
 */
#include "engine/assets/AssetCatalog.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#ifndef TALVENOR_ASSET_DIR
#define TALVENOR_ASSET_DIR "assets"
#endif

namespace talvenor::engine {

AssetCatalog::AssetCatalog(std::filesystem::path directory, std::vector<AssetEntry> entries)
    : directory_(std::move(directory)), entries_(std::move(entries)) {}

std::filesystem::path AssetCatalog::DefaultDirectory() {
    if (const char* env = std::getenv("TALVENOR_ASSET_DIR"); env && *env) return env;
    return TALVENOR_ASSET_DIR;
}

// A linear search in which the first of two equal names wins. The pointer refers into entries_, so
// it must not outlive the catalog.
const AssetEntry* AssetCatalog::Find(std::string_view name) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const AssetEntry& e) { return e.name == name; });
    return it == entries_.end() ? nullptr : &*it;
}

std::optional<std::filesystem::path> AssetCatalog::PathOf(std::string_view name) const {
    const AssetEntry* e = Find(name);
    if (!e) return std::nullopt;
    return directory_ / e->relativePath;
}

std::filesystem::path AssetCatalog::Require(std::string_view name) const {
    const AssetEntry* e = Find(name);
    if (!e) throw std::runtime_error("unknown asset '" + std::string(name) + "'");
    auto path = directory_ / e->relativePath;
    if (!std::filesystem::is_regular_file(path))
        throw std::runtime_error(
            "missing asset '" + e->name + "': expected " + path.string() +
            " (build the talvenor_assets target, or point TALVENOR_ASSET_DIR at the assets)");
    return path;
}

AssetCheckResult AssetCatalog::CheckAllPresent() const {
    AssetCheckResult result;
    for (const auto& e : entries_) {
        const auto path = directory_ / e.relativePath;
        std::error_code ec;
        // An empty file counts as missing too. The error_code overloads turn a failed query into a
        // missing asset instead of an exception, and ec is needed because file_size reports
        // failure as a huge value that would pass the test.
        if (std::filesystem::is_regular_file(path, ec) &&
            std::filesystem::file_size(path, ec) > 0 && !ec)
            continue;
        result.missing.push_back(e.name);
        result.message +=
            "[ERROR] Missing asset '" + e.name + "': expected " + path.string() + "\n";
    }
    // The summary comes on top of the line per asset, so two missing assets give three lines.
    if (!result.Ok())
        result.message += "[ERROR] " + std::to_string(result.missing.size()) +
                          " asset(s) missing in " + directory_.string() +
                          "; build the talvenor_assets target or set TALVENOR_ASSET_DIR\n";
    return result;
}

}  // namespace talvenor::engine
