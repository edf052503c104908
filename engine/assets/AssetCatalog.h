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

// Knows every picture and sound of the game by name and where the build put it. It only resolves
// names and checks that files exist; loading them is the platform's business.
class AssetCatalog {
  public:
    // Every sound and track is encoded at build time (Ogg Vorbis).
    static constexpr const char* kSoundExtension = ".ogg";

    explicit AssetCatalog(std::filesystem::path directory);

    // $TALVENOR_ASSET_DIR when set and not empty, otherwise the build's asset folder.
    static std::filesystem::path DefaultDirectory();

    const std::filesystem::path& Directory() const { return directory_; }
    const std::vector<AssetEntry>& Entries() const { return entries_; }

    const AssetEntry* Find(std::string_view name) const;
    std::optional<std::filesystem::path> PathOf(std::string_view name) const;
    // For start-up code that cannot go on without the file: throws std::runtime_error naming the
    // asset.
    std::filesystem::path Require(std::string_view name) const;

    // The picture of a god: kind is "face", "full" or "sprite"; a god without pictures of its own
    // (MACEDONIA's set is shared by NEWGOD_2 to NEWGOD_5 and NONE) gets the Macedonia picture.
    std::optional<std::filesystem::path> GodPicture(std::string_view kind,
                                                    std::string_view godMember) const;
    static std::string ImageGodOf(std::string_view godMember);
    static std::string ImageGodOf(int godValue);

    AssetCheckResult CheckAllPresent() const;

    static const std::vector<std::string>& ImageGods();
    static const std::vector<std::string>& SoundEffects();
    static const std::vector<std::string>& MusicTracks();

  private:
    std::filesystem::path directory_;
    std::vector<AssetEntry> entries_;
};

}  // namespace talvenor::engine
