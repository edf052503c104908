#pragma once
// The game's pictures and sounds by name: which gods have pictures of their own, the icons, the
// interface pictures, the effects, the sound effects and the music tracks. The engine's
// AssetCatalog resolves and checks the names; the names themselves are the game's.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetCatalog.h"

namespace talvenor::game {

// Every asset the game expects below dir (by default the build's asset folder).
engine::AssetCatalog GameAssetCatalog(
    std::filesystem::path dir = engine::AssetCatalog::DefaultDirectory());

// The god whose pictures a god shows: itself when it has pictures of its own, otherwise
// MACEDONIA (whose set NEWGOD_2 to NEWGOD_5 and NONE share). By GOD member name or value.
std::string ImageGodOf(std::string_view godMember);
std::string ImageGodOf(int godValue);
// The picture of a god: kind is "face", "full" or "sprite".
std::optional<std::filesystem::path> GodPicture(const engine::AssetCatalog& catalog,
                                                std::string_view kind, std::string_view godMember);

const std::vector<std::string>& ImageGods();
const std::vector<std::string>& SoundEffects();
const std::vector<std::string>& MusicTracks();

}  // namespace talvenor::game
