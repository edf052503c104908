#include "engine/assets/AssetCatalog.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#ifndef TALVENOR_ASSET_DIR
#define TALVENOR_ASSET_DIR "assets"
#endif

namespace talvenor::engine {
namespace {

// The member names of the god enumeration in value order; they name files, so they never change.
const std::vector<std::string>& GodMembers() {
    static const std::vector<std::string> names = {
        "NONE",     "ROMAN_EMP",  "ROMAN_REP", "ATHENS",   "CARTHAGE", "PERSIAN_EMP",
        "PARTHIAN", "MACEDONIA",  "PTOLEMAIC", "SELEUCID", "SASANIAN", "MAURYA",
        "KUSHAN",   "SATAVAHANA", "QIN",       "HAN",      "JIN",      "GOGURYEO",
        "YAMATAI",  "YAMATO",     "BYZANTINE", "GUPTA",    "SILLA",    "WIMAN_JOSEON",
        "NEWGOD_1", "NEWGOD_2",   "NEWGOD_3",  "NEWGOD_4", "NEWGOD_5", "ZHOU",
        "NANDA",    "NORTHER_WEI"};
    return names;
}

const char* const kFallbackGod = "MACEDONIA";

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

const int kAppIconSizes[] = {16, 32, 48, 64, 128, 256, 512};

}  // namespace

const std::vector<std::string>& AssetCatalog::ImageGods() {
    static const std::vector<std::string> gods = [] {
        std::vector<std::string> v;
        for (int g = 1; g <= 24; ++g) v.push_back(GodMembers()[g]);   // ROMAN_EMP .. NEWGOD_1
        for (int g = 29; g <= 31; ++g) v.push_back(GodMembers()[g]);  // ZHOU, NANDA, NORTHER_WEI
        return v;
    }();
    return gods;
}

const std::vector<std::string>& AssetCatalog::SoundEffects() {
    static const std::vector<std::string> names = {
        "OK",        "CANCEL",        "NOTIFICATION", "FAILURE",        "BATTLE_START",
        "YOUR_TURN", "SWORD_SLASH",   "SWORD_CLASH",  "PUNCH",          "INVADING",
        "DEAD",      "YOU_WIN",       "YOU_LOSE",     "SPECIAL_ATTACK", "PARALYZE",
        "ABSORB",    "PARAMETER_SET", "GAME_START",   "HEAVENLY_VOICE", "CHANGE"};
    return names;
}

const std::vector<std::string>& AssetCatalog::MusicTracks() {
    static const std::vector<std::string> names = {
        "WEST_EUROPE", "EAST_EUROPE",    "PERSIAN",     "INDIAN", "CHINESE", "KOREAN", "JAPANESE",
        "BATTLE_ASIA", "BATTLE_CENTRAL", "BATTLE_WEST", "TITLE",  "ENDING",  "HEAVEN"};
    return names;
}

AssetCatalog::AssetCatalog(std::filesystem::path directory) : directory_(std::move(directory)) {
    auto picture = [this](const std::string& name, const std::string& rel, int w, int h) {
        AssetEntry e;
        e.name = name;
        e.relativePath = rel;
        e.kind = AssetKind::Picture;
        e.width = w;
        e.height = h;
        entries_.push_back(std::move(e));
    };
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
    for (int size : kAppIconSizes) {
        const std::string stem = "talvenor_" + std::to_string(size);
        picture("app/" + stem, "app/" + stem + ".png", size, size);
    }
    for (const auto& name : SoundEffects()) {
        AssetEntry e;
        e.name = "sfx/" + name;
        e.relativePath = "sfx/" + name + kSoundExtension;
        e.kind = AssetKind::Sound;
        e.minSeconds = 0.05;
        e.maxSeconds = 4.0;
        entries_.push_back(std::move(e));
    }
    for (const auto& name : MusicTracks()) {
        AssetEntry e;
        e.name = "bgm/" + name;
        e.relativePath = "bgm/" + name + kSoundExtension;
        e.kind = AssetKind::Music;
        e.minSeconds = 30;
        e.maxSeconds = 90;
        entries_.push_back(std::move(e));
    }
}

std::filesystem::path AssetCatalog::DefaultDirectory() {
    if (const char* env = std::getenv("TALVENOR_ASSET_DIR"); env && *env) return env;
    return TALVENOR_ASSET_DIR;
}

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

std::string AssetCatalog::ImageGodOf(std::string_view godMember) {
    const auto& own = ImageGods();
    if (std::find(own.begin(), own.end(), godMember) != own.end()) return std::string(godMember);
    return kFallbackGod;
}

std::string AssetCatalog::ImageGodOf(int godValue) {
    const auto& members = GodMembers();
    if (godValue < 0 || godValue >= static_cast<int>(members.size())) return kFallbackGod;
    return ImageGodOf(members[godValue]);
}

std::optional<std::filesystem::path> AssetCatalog::GodPicture(std::string_view kind,
                                                              std::string_view godMember) const {
    return PathOf(std::string(kind) + "/" + ImageGodOf(godMember));
}

AssetCheckResult AssetCatalog::CheckAllPresent() const {
    AssetCheckResult result;
    for (const auto& e : entries_) {
        const auto path = directory_ / e.relativePath;
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec) &&
            std::filesystem::file_size(path, ec) > 0 && !ec)
            continue;
        result.missing.push_back(e.name);
        result.message +=
            "[ERROR] Missing asset '" + e.name + "': expected " + path.string() + "\n";
    }
    if (!result.Ok())
        result.message += "[ERROR] " + std::to_string(result.missing.size()) +
                          " asset(s) missing in " + directory_.string() +
                          "; build the talvenor_assets target or set TALVENOR_ASSET_DIR\n";
    return result;
}

}  // namespace talvenor::engine
