#pragma once
// The authored content of the main scene: columns, gods and the item catalogue, read from the
// JSON files of the content folder and checked before the game uses any of it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Types.h"
#include "game/world/Enums.h"
#include "game/world/TextCatalog.h"

namespace talvenor::game {

// A content file that cannot be used. The message names the file, the entry and the problem.
class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ColumnContent {
    REGION_ID regionID = REGION_ID::NONE;
    int32_t breadth = 0;  // hundredths of a table unit
    REGION regionL = REGION::NONE;
    REGION regionM = REGION::NONE;
    REGION regionS = REGION::NONE;
};

// One starting rectangle: a column over the closed run of years fromYear..toYear.
struct TerritoryContent {
    REGION_ID occupiedRegionID = REGION_ID::NONE;
    int32_t fromYear = 0;
    int32_t toYear = 0;
};

struct GodContent {
    GOD god = GOD::NONE;
    std::string nameJapanese;
    std::string nameEnglish;
    std::string shortNameJapanese, shortNameEnglish;  // optional; empty when none
    engine::Color color;
    GOD imageGod = GOD::NONE;
    REGION_ID originRegionID = REGION_ID::NONE;
    BGM mainBGM = BGM::NONE;
    float baseTerrBattle = 3;
    float baseChrnBattle = 3;
    float baseIntellect = 3;
    float baseSpeed = 3;
    int32_t maxTerritorialBattleOffense = 125;
    int32_t maxChronicalBattleOffense = 125;
    int32_t maxIntellect = 125;
    int32_t maxSpeed = 125;
    int32_t maxHeart = 999;
    int32_t maxGold = 999;
    int32_t maxEnhancementStoneAmount = 99;
    std::vector<TerritoryContent> territory;
};

struct ItemContent {
    std::string name;  // English name, also the item's identifier in saves
    std::string nameJPN;
    ITEM_TYPE itemType = ITEM_TYPE::NONE;
    int32_t maxDurability = 5;
    GRADE offense = GRADE::NONE;
    GRADE defense = GRADE::NONE;
    GRADE trick = GRADE::NONE;
    SPECIAL_ATTACK specialAttack = SPECIAL_ATTACK::NONE;
    int32_t fromYear = 0;
    int32_t toYear = 0;
    REGION_ID originRegionID = REGION_ID::NONE;
    GOD ownerGod = GOD::NONE;
    // Names the item was saved under before it was renamed; saves written then still find it.
    std::vector<std::string> formerNames;
};

// One text shown to the player, in both languages.
struct LocalText {
    std::string ja;
    std::string en;
    const std::string& In(bool japanese) const { return japanese ? ja : en; }
};

struct GameContent {
    std::vector<ColumnContent> columns;  // one per column, west to east
    std::vector<GodContent> gods;        // one per god value, in file order
    std::vector<ItemContent> items;      // the catalogue, in file order
    // The title's introduction, line by line: every line ends in "\n".
    LocalText introduction;
    // The texts of the title and of a new game's setup, by key.
    std::map<std::string, LocalText, std::less<>> frontTexts;

    const ColumnContent* FindColumn(REGION_ID rid) const;
    const GodContent* FindGod(GOD god) const;
    const ItemContent* FindItem(std::string_view name) const;
    // The text under `key`; a key that is missing is an error in the log and shows as itself.
    const std::string& Text(std::string_view key, bool japanese) const;
};

// The ranges of the content's numbers (docs/content.md). They keep the table's and the
// screens' arithmetic far from overflow whatever a content file says.
inline constexpr int32_t kMaxBreadth = 1000;            // breadth 1..1000
inline constexpr int32_t kMaxParameterLimit = 999;      // the four parameter limits 1..999
inline constexpr int32_t kMaxHeartLimit = 9999;         // maxHeart 1..9999
inline constexpr int32_t kMaxGoldLimit = 99999;         // maxGold 1..99999
inline constexpr int32_t kMaxStoneLimit = 999;          // maxEnhancementStoneAmount 1..999
inline constexpr int32_t kMaxDurabilityLimit = 99;      // maxDurability 0..99 (swords from 1)
inline constexpr size_t kMaxTerritoryRectangles = 100;  // starting rectangles of one god
inline constexpr size_t kMaxCatalogueItems = 1000;      // items in the catalogue

inline constexpr std::string_view kColumnsFileName = "columns.json";
inline constexpr std::string_view kGodsFileName = "gods.json";
inline constexpr std::string_view kItemsFileName = "items.json";
inline constexpr std::string_view kFrontDoorFileName = "front_door.json";

// Reads columns.json, gods.json, items.json and front_door.json from dir. Throws ContentError at
// the first problem; nothing half-read is returned.
GameContent LoadGameContent(const std::filesystem::path& dir);

// The fixed texts: every <subsystem>.json in the folder, keyed "<subsystem>.<key>". Throws
// ContentError naming the file, the entry and the problem.
inline constexpr std::string_view kTextsFolderName = "texts";
TextCatalog LoadTextCatalog(const std::filesystem::path& dir);

}  // namespace talvenor::game
