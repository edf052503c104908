#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvenor::engine {

enum class AssetKind { Picture, Sound, Music };

// One generated file the game expects, with what it should look like.
struct AssetEntry {
    std::string name;          // "face/ROMAN_EMP", "ui/button_normal", "sfx/OK", "bgm/TITLE"
    std::string relativePath;  // below the asset directory
    AssetKind kind = AssetKind::Picture;
    int width = 0, height = 0;              // pictures
    double minSeconds = 0, maxSeconds = 0;  // sounds and music
};

struct AssetCheckResult {
    std::vector<std::string> missing;  // asset names
    std::string message;  // one "[ERROR] " line per missing asset; empty when all are there
    bool Ok() const { return missing.empty(); }
};

// Resolves the names of generated pictures and sounds to where the build put them and checks that
// the files exist; which names there are is the game's (game/ui/GameAssets), loading them the
// platform's.
class AssetCatalog {
  public:
    // Every sound and track is encoded at build time (Ogg Vorbis).
    static constexpr const char* kSoundExtension = ".ogg";

    AssetCatalog(std::filesystem::path directory, std::vector<AssetEntry> entries);

    // $TALVENOR_ASSET_DIR when set and not empty, otherwise the build's asset folder.
    static std::filesystem::path DefaultDirectory();

    const std::filesystem::path& Directory() const { return directory_; }
    const std::vector<AssetEntry>& Entries() const { return entries_; }

    const AssetEntry* Find(std::string_view name) const;
    std::optional<std::filesystem::path> PathOf(std::string_view name) const;
    // For start-up code that cannot go on without the file: throws std::runtime_error naming the
    // asset.
    std::filesystem::path Require(std::string_view name) const;

    AssetCheckResult CheckAllPresent() const;

  private:
    std::filesystem::path directory_;
    std::vector<AssetEntry> entries_;
};

}  // namespace talvenor::engine
