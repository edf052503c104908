/*
 * Lists the pictures and sounds the game expects and maps each god to a picture set.
 * GameAssetCatalog turns the name tables into catalogue entries, putting a group prefix such as
 * "face/" or "sfx/" before each name. ImageGodOf and GodPicture build their lookups from the same
 * god list and prefixes, so a name changed in one place must change in the other.
 */
#include "game/ui/GameAssets.h"

#include <algorithm>

#include "game/world/Enums.h"

namespace talvenor::game {
namespace {

// ImageGodOf returns this name without looking it up, so it must be one that ImageGods lists, or
// the gods that share it would have no picture entry.
const char* const kFallbackGod = "MACEDONIA";

// The name has neither folder nor extension; GameAssetCatalog adds both, so {"gold", 64, 64} in
// kIcons becomes "icon/gold" in the file "icon/gold.png".
struct PictureSpec {
    const char* name;
    int width, height;
};

const PictureSpec kIcons[] = {
    {"gold", 64, 64},        {"enh_stone", 64, 64}, {"sword", 64, 64},      {"book", 64, 64},
    {"crown", 64, 64},       {"orb", 64, 64},       {"battle", 64, 64},     {"arrow_left", 64, 64},
    {"arrow_right", 64, 64}, {"arrow_up", 64, 64},  {"arrow_down", 64, 64}, {"new_game", 64, 64},
    {"saved_game", 64, 64}};

const PictureSpec kInterface[] = {
    {"dialog_frame", 512, 320},   {"button_normal", 240, 72}, {"button_highlight", 240, 72},
    {"button_disabled", 240, 72}, {"toggle_on", 64, 64},      {"toggle_off", 64, 64},
    {"slider_track", 320, 24},    {"slider_knob", 40, 40},    {"progress_back", 320, 24},
    {"progress_fill", 320, 24},   {"cmd_develop", 128, 128},  {"cmd_heart", 128, 128},
    {"cmd_search", 128, 128},     {"cmd_colonize", 128, 128}, {"cmd_battle", 128, 128},
    {"cmd_rest", 128, 128},       {"cmd_enhance", 128, 128},  {"cmd_others", 128, 128},
    {"table_paper", 512, 512},    {"logo_ja", 1024, 320},     {"logo_en", 1024, 320},
    {"maker_logo", 512, 256},     {"ending_paper", 1024, 768}};

// Battle effects: the sword hit's burst and slash, recovery particles, the paralysis spark.
const PictureSpec kEffects[] = {{"slash", 256, 256},
                                {"hit", 256, 256},
                                {"heart", 64, 64},
                                {"sparkle", 64, 64},
                                {"bolt", 64, 64}};

// Each number is both the width and the height, and part of the name: 16 gives "app/talvenor_16".
const int kAppIconSizes[] = {16, 32, 48, 64, 128, 256, 512};

}  // namespace

// The list is built on the first call and kept for the rest of the program, so callers may hold
// the reference.
const std::vector<std::string>& ImageGods() {
    static const std::vector<std::string> gods = [] {
        std::vector<std::string> v;
        // ROMAN_EMP .. NEWGOD_1, then ZHOU, NANDA, NORTHER_WEI
        for (int g = 1; g <= 24; ++g) v.push_back(ToName(static_cast<GOD>(g)));
        // Values 25 to 28 are left out and so get the fallback's pictures. The loops go by number,
        // so renumbering GOD changes which gods are listed here. Together they give 24 + 3 = 27
        // names.
        for (int g = 29; g <= 31; ++g) v.push_back(ToName(static_cast<GOD>(g)));
        return v;
    }();
    return gods;
}

// Each name is also the file's stem: "OK" is catalogued as "sfx/OK" and its file is that name plus
// the catalogue's sound extension.
const std::vector<std::string>& SoundEffects() {
    static const std::vector<std::string> names = {
        "OK",        "CANCEL",        "NOTIFICATION", "FAILURE",        "BATTLE_START",
        "YOUR_TURN", "SWORD_SLASH",   "SWORD_CLASH",  "PUNCH",          "INVADING",
        "DEAD",      "YOU_WIN",       "YOU_LOSE",     "SPECIAL_ATTACK", "PARALYZE",
        "ABSORB",    "PARAMETER_SET", "GAME_START",   "HEAVENLY_VOICE", "CHANGE"};
    return names;
}

// These follow the same scheme under "bgm/". The separate prefix keeps a track and an effect apart
// even if they were given the same name.
const std::vector<std::string>& MusicTracks() {
    static const std::vector<std::string> names = {
        "WEST_EUROPE", "EAST_EUROPE",    "PERSIAN",     "INDIAN", "CHINESE", "KOREAN", "JAPANESE",
        "BATTLE_ASIA", "BATTLE_CENTRAL", "BATTLE_WEST", "TITLE",  "ENDING",  "HEAVEN"};
    return names;
}

engine::AssetCatalog GameAssetCatalog(std::filesystem::path dir) {
    using engine::AssetEntry;
    using engine::AssetKind;
    std::vector<AssetEntry> entries;
    // Pictures go through this helper, which appends to entries by reference. Sounds are filled in
    // by hand further down because they carry a range of seconds instead of a size.
    auto picture = [&entries](const std::string& name, const std::string& rel, int w, int h) {
        AssetEntry e;
        e.name = name;
        e.relativePath = rel;
        e.kind = AssetKind::Picture;
        e.width = w;
        e.height = h;
        entries.push_back(std::move(e));
    };
    // Three pictures for each of the 27 gods make 81 entries. The three prefixes are the kinds
    // that GodPicture accepts.
    for (const auto& god : ImageGods()) {
        picture("face/" + god, "face/" + god + ".png", 256, 256);
        picture("full/" + god, "full/" + god + ".png", 256, 512);
        picture("sprite/" + god, "sprite/" + god + ".png", 192, 192);
    }
    for (const auto& p : kIcons)
        picture(std::string("icon/") + p.name, std::string("icon/") + p.name + ".png", p.width,
                p.height);
    for (const auto& p : kInterface)
        picture(std::string("ui/") + p.name, std::string("ui/") + p.name + ".png", p.width,
                p.height);
    for (const auto& p : kEffects)
        picture(std::string("fx/") + p.name, std::string("fx/") + p.name + ".png", p.width,
                p.height);
    // The battle grounds cover the field from the screen's top to the ground's lower edge.
    for (const char* ground : {"steppe", "desert", "river", "mountains", "coast", "forest"})
        picture(std::string("bg/") + ground, std::string("bg/") + ground + ".png", 740, 742);
    for (int size : kAppIconSizes) {
        const std::string stem = "talvenor_" + std::to_string(size);
        picture("app/" + stem, "app/" + stem + ".png", size, size);
    }
    for (const auto& name : SoundEffects()) {
        AssetEntry e;
        e.name = "sfx/" + name;
        e.relativePath = "sfx/" + name + engine::AssetCatalog::kSoundExtension;
        e.kind = AssetKind::Sound;
        // An effect is expected to last between 0.05 and 4 seconds.
        e.minSeconds = 0.05;
        e.maxSeconds = 4.0;
        entries.push_back(std::move(e));
    }
    for (const auto& name : MusicTracks()) {
        AssetEntry e;
        e.name = "bgm/" + name;
        e.relativePath = "bgm/" + name + engine::AssetCatalog::kSoundExtension;
        e.kind = AssetKind::Music;
        // At least two minutes before a track repeats; a session hears each region's for long.
        e.minSeconds = 120;
        e.maxSeconds = 200;
        entries.push_back(std::move(e));
    }
    return engine::AssetCatalog(std::move(dir), std::move(entries));
}

std::string ImageGodOf(std::string_view godMember) {
    const auto& own = ImageGods();
    // The match is exact and case-sensitive, so an unknown, misspelt or empty name yields the
    // fallback instead of an error.
    if (std::find(own.begin(), own.end(), godMember) != own.end()) return std::string(godMember);
    return kFallbackGod;
}

std::string ImageGodOf(int godValue) {
    const GOD god = static_cast<GOD>(godValue);
    // A number outside the enum is caught before ToName is asked for its name. A defined god still
    // goes through the name lookup, since it may have no pictures of its own.
    if (!IsDefined(god)) return kFallbackGod;
    return ImageGodOf(ToName(god));
}

std::optional<std::filesystem::path> GodPicture(const engine::AssetCatalog& catalog,
                                                std::string_view kind, std::string_view godMember) {
    // The god is replaced before the lookup: "face" with NEWGOD_2 asks for "face/MACEDONIA". The
    // kind is not checked, so another word asks for a name that the god loop never adds. Callers
    // must be ready for an empty result.
    return catalog.PathOf(std::string(kind) + "/" + ImageGodOf(godMember));
}

}  // namespace talvenor::game
