/*
 * Defines the enumerations that the world code shares and, beneath them, the year and column
 * arithmetic of the chronology table. Two macros give every enumeration a compile-time list of its
 * members and their spellings, and ToName and EnumFromName search that list in opposite
 * directions, so a name written out reads back as the same value. A new member needs two edits,
 * one in the enum and one in its list, because nothing ties the two together at compile time.
 * Column neighbours all come from one order list, which is filled from the numeric values of
 * REGION_ID.
 */
#pragma once
// The vocabulary of the world. Every numeric value and member name here is written into saved
// games, file names and content files, so none of them may change.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvenor::game {

// The mode decides what GameDataController allows: SafeToSaveGame accepts MAIN alone, and
// TimeFlowHalted has rules for BATTLE and MAIN but reports time as flowing in the other modes.
enum class GAME_MODE : int32_t {
    NONE = 0,
    TITLE = 1,
    MAIN = 2,
    BATTLE = 3,
    SELECT = 4,
    SPIRITUAL = 5
};

enum class GAME_LEVEL : int32_t { NONE = 0, EASY = 1, NORMAL = 2, HARD = 3 };

// A god's commandInProgress holds one of these. For the player's god in main mode, NONE and the
// two CHOOSING values halt time, and DEAD blocks saving.
enum class COMMAND : int32_t {
    NONE = 0,
    DEVELOP = 1,
    REST = 2,
    INCREASE_HEART = 3,
    SEARCH = 4,
    EXPAND_CHOOSING = 5,
    COLONIZE = 6,
    BATTLE_CHOOSING = 7,
    ENH_PARAMETER = 8,
    ENH_WPN_OFN = 9,
    ENH_WPN_DEF = 10,
    ENH_WPN_TRK = 11,
    AFTER_BATTLE = 12,
    DEAD = 13,
    CLEARED = 14,
};

// Columns of the chronology table, numbered west to east.
enum class REGION_ID : int32_t {
    // The columns must keep the values 1 to 33 without a gap, since kRegionIdOrderList casts a
    // running number to this type and IsRegionColumn tests only the two ends. NONE lies outside
    // that run, so it can stand for no column.
    NONE = 0,
    NORTH_AFRICA_COAST = 1,
    IBERIA_WEST = 2,
    IBERIA_EAST = 3,
    FRANCE_SOUTH = 4,
    FRANCE_EAST = 5,
    ITALY_NORTH = 6,
    ITALY_SOUTH = 7,
    GREECE = 8,
    MACEDONIA = 9,
    EGYPT = 10,
    ANATOLIA_WEST = 11,
    ANATOLIA_EAST = 12,
    SYRIA_NORTH = 13,
    SYRIA_SOUTH = 14,
    MESOPOTAMIA = 15,
    PERSIAN_PLATEAU = 16,
    NORTH_INDIA_WEST = 17,
    NORTH_INDIA_EAST = 18,
    CTR_INDIA_WEST = 19,
    CTR_INDIA_EAST = 20,
    EAST_INDIA_WEST = 21,
    EAST_INDIA_EAST = 22,
    SOUTH_CHINA_WEST = 23,
    SOUTH_CHINA_CTR = 24,
    SOUTH_CHINA_EAST = 25,
    NORTH_CHINA_WEST = 26,
    NORTH_CHINA_CTR = 27,
    NORTH_CHINA_EAST = 28,
    MANCHURIA = 29,
    KOREA_NORTH = 30,
    KOREA_SOUTH = 31,
    JAPAN_WEST = 32,
    // The eastern end of the run. IsRegionColumn takes it as its upper bound and
    // SortORCFromRightToLeft starts its walk here, so a column added after it would have to be
    // entered in both places.
    JAPAN_EAST = 33,
};

// Name parts from which a column's display name is joined.
enum class REGION : int32_t {
    // These numbers are unrelated to those of REGION_ID even where the names agree: EGYPT is 4
    // here and 10 there, MACEDONIA 13 here and 9 there. Convert by name or through the column's
    // content, never by a cast.
    NONE = 0,
    NORTH_AFRICA = 1,
    EUROPE = 2,
    BALKAN = 3,
    EGYPT = 4,
    WEST_ASIA = 5,
    CHINA = 6,
    KOREA = 7,
    JAPAN = 8,
    IBERIA = 9,
    FRANCE = 10,
    ITALY = 11,
    GREECE = 12,
    MACEDONIA = 13,
    ANATOLIA = 14,
    SYRIA = 15,
    MESOPOTAMIA = 16,
    NORTH_INDIA = 17,
    CENTRAL_INDIA = 18,
    EAST_INDIA = 19,
    SOUTH_CHINA = 20,
    NORTH_CHINA = 21,
    MANCHURIA = 22,
    COAST = 23,
    NORTH = 24,
    SOUTH = 25,
    WEST = 26,
    EAST = 27,
    CENTRAL = 28,
    NANFUTSU = 29,
    SAIGOKU = 30,
    BANDO = 31,
    SOUTH_ASIA = 32,
    PERSIAN_PLATEAU = 33,
};

// 1-23 and 29-31 are historical states, 24-28 the slots of gods founded during play.
enum class GOD : int32_t {
    // Stands for no god. SaveGameData and RecoverLastGameData both turn it away, since no game
    // belongs to it.
    NONE = 0,
    ROMAN_EMP = 1,
    ROMAN_REP = 2,
    ATHENS = 3,
    CARTHAGE = 4,
    PERSIAN_EMP = 5,
    PARTHIAN = 6,
    MACEDONIA = 7,
    PTOLEMAIC = 8,
    SELEUCID = 9,
    SASANIAN = 10,
    MAURYA = 11,
    KUSHAN = 12,
    SATAVAHANA = 13,
    QIN = 14,
    HAN = 15,
    JIN = 16,
    GOGURYEO = 17,
    YAMATAI = 18,
    YAMATO = 19,
    BYZANTINE = 20,
    GUPTA = 21,
    SILLA = 22,
    WIMAN_JOSEON = 23,
    // The five slots must stay consecutive, because IsCreatedGodSlot tests only whether a value
    // lies between NEWGOD_1 and NEWGOD_5.
    NEWGOD_1 = 24,
    NEWGOD_2 = 25,
    NEWGOD_3 = 26,
    NEWGOD_4 = 27,
    NEWGOD_5 = 28,
    // The historical states resume after the slots, so comparing with NEWGOD_1 does not separate
    // the two groups: ZHOU is greater than every slot and still no created god. Use
    // IsCreatedGodSlot for that.
    ZHOU = 29,
    NANDA = 30,
    NORTHER_WEI = 31,  // spelled without the N of NORTHERN in every stored file
};

enum class GOD_TITLE : int32_t {
    NONE = 0,
    EMPEROR_OF_EUROPE = 1,
    PHARAOH = 2,
    SHAH = 3,
    MAHARAJA = 4,
    EMPEROR_OF_CHINA = 5,
    KING_OF_KOREA = 6,
    KING_OF_JAPAN = 7,
};

// There is no NONE here, so a zero-initialised PARAMETER is a real member, GOLD, and cannot be
// used to mean that nothing was chosen.
enum class PARAMETER : int32_t {
    GOLD = 0,
    ECONOMY = 1,
    HEART = 2,
    TERR_OFN = 3,
    CHRN_OFN = 4,
    INTELLECT = 5,
    SPEED = 6,
};

enum class ITEM_TYPE : int32_t { NONE = 0, GOLD = 1, WEAPON = 2, BOOK = 3, ENH_STONE = 4 };

// Best first: a smaller value is a better grade.
enum class GRADE : int32_t { NONE = 0, S = 1, A = 2, B = 3, C = 4, D = 5 };

enum class SPECIAL_ATTACK : int32_t {
    NONE = 0,
    CONT_ATTACK = 1,
    COUNTER = 2,
    PARALYZE = 3,
    ABSORB = 4
};

enum class BATTLE_END_TYPE : int32_t {
    NONE = 0,
    DEAD = 1,
    REGION_ZERO = 2,
    CEASED = 3,
    FORCE_END = 4
};

// Zero is a real effect, DAMAGE, so a default value cannot mark a missing one.
enum class NUMBER_EFFECT : int32_t { DAMAGE = 0, RECOVERY = 1 };

enum class BGM : int32_t {
    NONE = 0,
    WEST_EUROPE = 1,
    EAST_EUROPE = 2,
    PERSIAN = 3,
    INDIAN = 4,
    CHINESE = 5,
    KOREAN = 6,
    JAPANESE = 7,
    BATTLE_ASIA = 8,
    BATTLE_CENTRAL = 9,
    BATTLE_WEST = 10,
    TITLE = 11,
    ENDING = 12,
    HEAVEN = 13,
};

// Value 3 was retired; the later pages keep their numbers because shown pages are saved.
enum class TUTORIAL : int32_t {
    NONE = 0,
    WELCOME = 1,
    CHRN_TABLE = 2,
    // With 3 left out, a 3 cast to TUTORIAL has no member: IsDefined rejects it and ToName writes
    // it as "3".
    DEVELOP_DONE = 4,
    HEART_ICR_DONE = 5,
    ENH_STONE = 6,
    SWORD = 7,
    BATTLE_ATTACK = 8,
    BATTLE_EQUIP = 9,
    BATTLE_INVADING = 10,
    BATTLE_INVADED = 11,
    BATTLE_OCCUPY = 12,
    BATTLE_RETREAT = 13,
    BATTLE_DID_OCCUPY = 14,
    BATTLE_OCCUPIED = 15,
};

enum class DATA_MODE : int32_t { NONE = 0, SAVE = 1, LOAD = 2 };

// The first key is 0 and there is no NONE, so a zero-initialised sort key already sorts by NAME.
// ITEM_LIST_SORT_KEY follows the same pattern with DUR.
enum class GODLIST_SORT_KEY : int32_t {
    NAME = 0,
    REGION_AMOUNT = 1,
    GOLD = 2,
    HEART = 3,
    ECONOMY = 4,
    TERR_BATTLE = 5,
    CHR_BATTLE = 6,
    DEF = 7,
    DEV = 8,
    SPEED = 9,
    TOTAL_PARAM = 10,
    SWORD = 11,
};

enum class ITEM_LIST_SORT_KEY : int32_t { DUR = 0, OFF = 1, DEF = 2, TRK = 3, SPC = 4 };

enum class SCROLL_MODE : int32_t { VIEW = 0, BATTLE = 1, ENHANCE = 2 };

// Numbered apart from PARAMETER: SPEED is 4 here and 6 there, so a value of one type must be
// mapped member by member and not cast to the other.
enum class SETTING_PARAMETER : int32_t { NONE = 0, TER_OFF = 1, CHR_OFF = 2, INT = 3, SPEED = 4 };

enum class COMMAND_BUTTON_MOVE : int32_t { NONE = 0, LEFT = 1, RIGHT = 2 };

enum class TUTORIAL_POS : int32_t { TOP = 0, MIDDLE = 1, BOTTOM = 2 };

enum class BOUNDARY_TYPE : int32_t { TOP = 0, BOTTOM = 1 };

// BOTTOM has a different number in each of the position enums: 3 here, 2 in TUTORIAL_POS and 1 in
// BOUNDARY_TYPE.
enum class MSG_BOX_POS : int32_t { TOP = 0, UPPER = 1, MIDDLE = 2, BOTTOM = 3 };

// ---------------------------------------------------------------------------------------------
// Years and table dimensions

inline constexpr int32_t kFirstYear = -500;
// The last year is itself a row of the table, so loops over years must run up to and including it.
inline constexpr int32_t kLastYear = 500;
// The 1 is added because both end years are rows: 500 - (-500) alone gives 1000.
inline constexpr int32_t kYearCount = kLastYear - kFirstYear + 1;  // 1001 rows, year 0 included
// Must equal the highest REGION_ID value. A smaller count would leave the eastern columns out of
// kRegionIdOrderList, and a larger one would put values without a member into it.
inline constexpr int32_t kRegionColumnCount = 33;
// Loops over every god run 0..kGodCount-1 and skip NONE.
inline constexpr int32_t kGodCount = 32;

// The check to make before YearToIndex. Both ends pass, so -500 and 500 are in the table while
// -501 and 501 are not.
constexpr bool IsYearInTable(int32_t year) {
    return year >= kFirstYear && year <= kLastYear;
}
// Per-year tables hold kYearCount entries; the caller keeps the year inside the table.
constexpr int32_t YearToIndex(int32_t year) {
    // Year -500 gives index 0, year 0 gives 500 and year 500 gives 1000. A year outside the table
    // gives an index outside it, since nothing is clamped.
    return year - kFirstYear;
}
// The exact inverse of YearToIndex: index 0 gives -500 and index 1000 gives 500. It does not check
// the index either.
constexpr int32_t IndexToYear(int32_t index) {
    return index + kFirstYear;
}

// True for values 24 to 28 only. AddClearedGod uses it to keep gods founded during play out of the
// cleared list.
constexpr bool IsCreatedGodSlot(GOD god) {
    return god >= GOD::NEWGOD_1 && god <= GOD::NEWGOD_5;
}

// ---------------------------------------------------------------------------------------------
// Column order and neighbours

inline constexpr std::array<REGION_ID, kRegionColumnCount> kRegionIdOrderList = [] {
    // The braces zero the array, so each element reads as NONE until the loop has written it.
    std::array<REGION_ID, kRegionColumnCount> order{};
    // Index 0 receives value 1, NORTH_AFRICA_COAST, and index 32 receives value 33, JAPAN_EAST, so
    // a column's position in the list is its value minus one.
    for (int32_t i = 0; i < kRegionColumnCount; ++i) order[i] = static_cast<REGION_ID>(i + 1);
    return order;
}();

// Rejects NONE as well as any number cast from outside the run, such as 34. It relies on the
// columns having no gap between the two ends.
constexpr bool IsRegionColumn(REGION_ID rid) {
    return rid >= REGION_ID::NORTH_AFRICA_COAST && rid <= REGION_ID::JAPAN_EAST;
}

// The column before rid in the west-to-east order; NONE west of the first column or for a value
// that is not a column.
constexpr REGION_ID GetRegionIDInLeft(REGION_ID rid) {
    // The westernmost column has no predecessor. The loop below would not find it either, since it
    // starts at the second entry.
    if (rid == kRegionIdOrderList.front()) return REGION_ID::NONE;
    // Starting at 1 keeps i - 1 inside the array.
    for (size_t i = 1; i < kRegionIdOrderList.size(); ++i) {
        // For IBERIA_WEST the match is at index 1, so the entry at index 0, NORTH_AFRICA_COAST, is
        // returned.
        if (kRegionIdOrderList[i] == rid) return kRegionIdOrderList[i - 1];
    }
    return REGION_ID::NONE;
}

// The mirror of GetRegionIDInLeft: JAPAN_WEST gives JAPAN_EAST, while JAPAN_EAST itself, NONE and
// values that are no column give NONE.
constexpr REGION_ID GetRegionIDInRight(REGION_ID rid) {
    if (rid == kRegionIdOrderList.back()) return REGION_ID::NONE;
    // The loop stops one entry early so that i + 1 can always be read. The entry left out is the
    // last one, already answered above.
    for (size_t i = 0; i + 1 < kRegionIdOrderList.size(); ++i) {
        if (kRegionIdOrderList[i] == rid) return kRegionIdOrderList[i + 1];
    }
    return REGION_ID::NONE;
}

// Two columns border each other exactly when they are neighbours in the order list.
constexpr bool AreAdjacentRegions(REGION_ID a, REGION_ID b) {
    // The two NONE tests matter because the neighbour functions return NONE at the ends of the
    // list: without them NORTH_AFRICA_COAST and NONE would count as adjacent, as the first
    // column's left neighbour is NONE. A column is not adjacent to itself, and the order of the
    // arguments makes no difference.
    return a != REGION_ID::NONE && b != REGION_ID::NONE &&
           (GetRegionIDInLeft(a) == b || GetRegionIDInRight(a) == b);
}

// ---------------------------------------------------------------------------------------------
// Member names

template <typename E>
struct EnumEntry {
    // One member with its spelling. The view points at a string literal, which lives as long as
    // the program, so a name taken from an entry can be kept without copying it.
    E value;
    std::string_view name;
};

// Specialised below for every enumeration: its type name and its members.
template <typename E>
struct EnumTraits;

// Writes the specialisation for one enumeration. The entry count is deduced by to_array, so there
// is no size to keep in step with the list. The general template is only declared, which means
// that ToName or EnumFromName on an enumeration without such a list fails to compile.
#define TALVENOR_ENUM_TRAITS(TYPE, ...)                                                \
    template <>                                                                        \
    struct EnumTraits<TYPE> {                                                          \
        static constexpr std::string_view typeName = #TYPE;                            \
        static constexpr auto entries = std::to_array<EnumEntry<TYPE>>({__VA_ARGS__}); \
    };

// Uses the same token as enumerator and as text, so the stored name cannot differ from the
// member's spelling, and a member that does not exist stops the compiler. It also means that
// renaming an enumerator changes the name written to files.
#define TALVENOR_E(TYPE, MEMBER) \
    EnumEntry<TYPE> {            \
        TYPE::MEMBER, #MEMBER    \
    }

// A member left out of its list still compiles, but IsDefined then rejects it, ToName writes its
// number and EnumFromName does not find its name. Compare the list with the enum after each
// change.
TALVENOR_ENUM_TRAITS(GAME_MODE, TALVENOR_E(GAME_MODE, NONE), TALVENOR_E(GAME_MODE, TITLE),
                     TALVENOR_E(GAME_MODE, MAIN), TALVENOR_E(GAME_MODE, BATTLE),
                     TALVENOR_E(GAME_MODE, SELECT), TALVENOR_E(GAME_MODE, SPIRITUAL))
TALVENOR_ENUM_TRAITS(GAME_LEVEL, TALVENOR_E(GAME_LEVEL, NONE), TALVENOR_E(GAME_LEVEL, EASY),
                     TALVENOR_E(GAME_LEVEL, NORMAL), TALVENOR_E(GAME_LEVEL, HARD))
TALVENOR_ENUM_TRAITS(COMMAND, TALVENOR_E(COMMAND, NONE), TALVENOR_E(COMMAND, DEVELOP),
                     TALVENOR_E(COMMAND, REST), TALVENOR_E(COMMAND, INCREASE_HEART),
                     TALVENOR_E(COMMAND, SEARCH), TALVENOR_E(COMMAND, EXPAND_CHOOSING),
                     TALVENOR_E(COMMAND, COLONIZE), TALVENOR_E(COMMAND, BATTLE_CHOOSING),
                     TALVENOR_E(COMMAND, ENH_PARAMETER), TALVENOR_E(COMMAND, ENH_WPN_OFN),
                     TALVENOR_E(COMMAND, ENH_WPN_DEF), TALVENOR_E(COMMAND, ENH_WPN_TRK),
                     TALVENOR_E(COMMAND, AFTER_BATTLE), TALVENOR_E(COMMAND, DEAD),
                     TALVENOR_E(COMMAND, CLEARED))
TALVENOR_ENUM_TRAITS(
    REGION_ID, TALVENOR_E(REGION_ID, NONE), TALVENOR_E(REGION_ID, NORTH_AFRICA_COAST),
    TALVENOR_E(REGION_ID, IBERIA_WEST), TALVENOR_E(REGION_ID, IBERIA_EAST),
    TALVENOR_E(REGION_ID, FRANCE_SOUTH), TALVENOR_E(REGION_ID, FRANCE_EAST),
    TALVENOR_E(REGION_ID, ITALY_NORTH), TALVENOR_E(REGION_ID, ITALY_SOUTH),
    TALVENOR_E(REGION_ID, GREECE), TALVENOR_E(REGION_ID, MACEDONIA), TALVENOR_E(REGION_ID, EGYPT),
    TALVENOR_E(REGION_ID, ANATOLIA_WEST), TALVENOR_E(REGION_ID, ANATOLIA_EAST),
    TALVENOR_E(REGION_ID, SYRIA_NORTH), TALVENOR_E(REGION_ID, SYRIA_SOUTH),
    TALVENOR_E(REGION_ID, MESOPOTAMIA), TALVENOR_E(REGION_ID, PERSIAN_PLATEAU),
    TALVENOR_E(REGION_ID, NORTH_INDIA_WEST), TALVENOR_E(REGION_ID, NORTH_INDIA_EAST),
    TALVENOR_E(REGION_ID, CTR_INDIA_WEST), TALVENOR_E(REGION_ID, CTR_INDIA_EAST),
    TALVENOR_E(REGION_ID, EAST_INDIA_WEST), TALVENOR_E(REGION_ID, EAST_INDIA_EAST),
    TALVENOR_E(REGION_ID, SOUTH_CHINA_WEST), TALVENOR_E(REGION_ID, SOUTH_CHINA_CTR),
    TALVENOR_E(REGION_ID, SOUTH_CHINA_EAST), TALVENOR_E(REGION_ID, NORTH_CHINA_WEST),
    TALVENOR_E(REGION_ID, NORTH_CHINA_CTR), TALVENOR_E(REGION_ID, NORTH_CHINA_EAST),
    TALVENOR_E(REGION_ID, MANCHURIA), TALVENOR_E(REGION_ID, KOREA_NORTH),
    TALVENOR_E(REGION_ID, KOREA_SOUTH), TALVENOR_E(REGION_ID, JAPAN_WEST),
    TALVENOR_E(REGION_ID, JAPAN_EAST))
TALVENOR_ENUM_TRAITS(
    REGION, TALVENOR_E(REGION, NONE), TALVENOR_E(REGION, NORTH_AFRICA), TALVENOR_E(REGION, EUROPE),
    TALVENOR_E(REGION, BALKAN), TALVENOR_E(REGION, EGYPT), TALVENOR_E(REGION, WEST_ASIA),
    TALVENOR_E(REGION, CHINA), TALVENOR_E(REGION, KOREA), TALVENOR_E(REGION, JAPAN),
    TALVENOR_E(REGION, IBERIA), TALVENOR_E(REGION, FRANCE), TALVENOR_E(REGION, ITALY),
    TALVENOR_E(REGION, GREECE), TALVENOR_E(REGION, MACEDONIA), TALVENOR_E(REGION, ANATOLIA),
    TALVENOR_E(REGION, SYRIA), TALVENOR_E(REGION, MESOPOTAMIA), TALVENOR_E(REGION, NORTH_INDIA),
    TALVENOR_E(REGION, CENTRAL_INDIA), TALVENOR_E(REGION, EAST_INDIA),
    TALVENOR_E(REGION, SOUTH_CHINA), TALVENOR_E(REGION, NORTH_CHINA), TALVENOR_E(REGION, MANCHURIA),
    TALVENOR_E(REGION, COAST), TALVENOR_E(REGION, NORTH), TALVENOR_E(REGION, SOUTH),
    TALVENOR_E(REGION, WEST), TALVENOR_E(REGION, EAST), TALVENOR_E(REGION, CENTRAL),
    TALVENOR_E(REGION, NANFUTSU), TALVENOR_E(REGION, SAIGOKU), TALVENOR_E(REGION, BANDO),
    TALVENOR_E(REGION, SOUTH_ASIA), TALVENOR_E(REGION, PERSIAN_PLATEAU))
TALVENOR_ENUM_TRAITS(GOD, TALVENOR_E(GOD, NONE), TALVENOR_E(GOD, ROMAN_EMP),
                     TALVENOR_E(GOD, ROMAN_REP), TALVENOR_E(GOD, ATHENS), TALVENOR_E(GOD, CARTHAGE),
                     TALVENOR_E(GOD, PERSIAN_EMP), TALVENOR_E(GOD, PARTHIAN),
                     TALVENOR_E(GOD, MACEDONIA), TALVENOR_E(GOD, PTOLEMAIC),
                     TALVENOR_E(GOD, SELEUCID), TALVENOR_E(GOD, SASANIAN), TALVENOR_E(GOD, MAURYA),
                     TALVENOR_E(GOD, KUSHAN), TALVENOR_E(GOD, SATAVAHANA), TALVENOR_E(GOD, QIN),
                     TALVENOR_E(GOD, HAN), TALVENOR_E(GOD, JIN), TALVENOR_E(GOD, GOGURYEO),
                     TALVENOR_E(GOD, YAMATAI), TALVENOR_E(GOD, YAMATO), TALVENOR_E(GOD, BYZANTINE),
                     TALVENOR_E(GOD, GUPTA), TALVENOR_E(GOD, SILLA), TALVENOR_E(GOD, WIMAN_JOSEON),
                     TALVENOR_E(GOD, NEWGOD_1), TALVENOR_E(GOD, NEWGOD_2),
                     TALVENOR_E(GOD, NEWGOD_3), TALVENOR_E(GOD, NEWGOD_4),
                     TALVENOR_E(GOD, NEWGOD_5), TALVENOR_E(GOD, ZHOU), TALVENOR_E(GOD, NANDA),
                     TALVENOR_E(GOD, NORTHER_WEI))
TALVENOR_ENUM_TRAITS(GOD_TITLE, TALVENOR_E(GOD_TITLE, NONE),
                     TALVENOR_E(GOD_TITLE, EMPEROR_OF_EUROPE), TALVENOR_E(GOD_TITLE, PHARAOH),
                     TALVENOR_E(GOD_TITLE, SHAH), TALVENOR_E(GOD_TITLE, MAHARAJA),
                     TALVENOR_E(GOD_TITLE, EMPEROR_OF_CHINA), TALVENOR_E(GOD_TITLE, KING_OF_KOREA),
                     TALVENOR_E(GOD_TITLE, KING_OF_JAPAN))
TALVENOR_ENUM_TRAITS(PARAMETER, TALVENOR_E(PARAMETER, GOLD), TALVENOR_E(PARAMETER, ECONOMY),
                     TALVENOR_E(PARAMETER, HEART), TALVENOR_E(PARAMETER, TERR_OFN),
                     TALVENOR_E(PARAMETER, CHRN_OFN), TALVENOR_E(PARAMETER, INTELLECT),
                     TALVENOR_E(PARAMETER, SPEED))
TALVENOR_ENUM_TRAITS(ITEM_TYPE, TALVENOR_E(ITEM_TYPE, NONE), TALVENOR_E(ITEM_TYPE, GOLD),
                     TALVENOR_E(ITEM_TYPE, WEAPON), TALVENOR_E(ITEM_TYPE, BOOK),
                     TALVENOR_E(ITEM_TYPE, ENH_STONE))
TALVENOR_ENUM_TRAITS(GRADE, TALVENOR_E(GRADE, NONE), TALVENOR_E(GRADE, S), TALVENOR_E(GRADE, A),
                     TALVENOR_E(GRADE, B), TALVENOR_E(GRADE, C), TALVENOR_E(GRADE, D))
TALVENOR_ENUM_TRAITS(SPECIAL_ATTACK, TALVENOR_E(SPECIAL_ATTACK, NONE),
                     TALVENOR_E(SPECIAL_ATTACK, CONT_ATTACK), TALVENOR_E(SPECIAL_ATTACK, COUNTER),
                     TALVENOR_E(SPECIAL_ATTACK, PARALYZE), TALVENOR_E(SPECIAL_ATTACK, ABSORB))
TALVENOR_ENUM_TRAITS(BATTLE_END_TYPE, TALVENOR_E(BATTLE_END_TYPE, NONE),
                     TALVENOR_E(BATTLE_END_TYPE, DEAD), TALVENOR_E(BATTLE_END_TYPE, REGION_ZERO),
                     TALVENOR_E(BATTLE_END_TYPE, CEASED), TALVENOR_E(BATTLE_END_TYPE, FORCE_END))
TALVENOR_ENUM_TRAITS(NUMBER_EFFECT, TALVENOR_E(NUMBER_EFFECT, DAMAGE),
                     TALVENOR_E(NUMBER_EFFECT, RECOVERY))
TALVENOR_ENUM_TRAITS(BGM, TALVENOR_E(BGM, NONE), TALVENOR_E(BGM, WEST_EUROPE),
                     TALVENOR_E(BGM, EAST_EUROPE), TALVENOR_E(BGM, PERSIAN),
                     TALVENOR_E(BGM, INDIAN), TALVENOR_E(BGM, CHINESE), TALVENOR_E(BGM, KOREAN),
                     TALVENOR_E(BGM, JAPANESE), TALVENOR_E(BGM, BATTLE_ASIA),
                     TALVENOR_E(BGM, BATTLE_CENTRAL), TALVENOR_E(BGM, BATTLE_WEST),
                     TALVENOR_E(BGM, TITLE), TALVENOR_E(BGM, ENDING), TALVENOR_E(BGM, HEAVEN))
TALVENOR_ENUM_TRAITS(TUTORIAL, TALVENOR_E(TUTORIAL, NONE), TALVENOR_E(TUTORIAL, WELCOME),
                     TALVENOR_E(TUTORIAL, CHRN_TABLE), TALVENOR_E(TUTORIAL, DEVELOP_DONE),
                     TALVENOR_E(TUTORIAL, HEART_ICR_DONE), TALVENOR_E(TUTORIAL, ENH_STONE),
                     TALVENOR_E(TUTORIAL, SWORD), TALVENOR_E(TUTORIAL, BATTLE_ATTACK),
                     TALVENOR_E(TUTORIAL, BATTLE_EQUIP), TALVENOR_E(TUTORIAL, BATTLE_INVADING),
                     TALVENOR_E(TUTORIAL, BATTLE_INVADED), TALVENOR_E(TUTORIAL, BATTLE_OCCUPY),
                     TALVENOR_E(TUTORIAL, BATTLE_RETREAT), TALVENOR_E(TUTORIAL, BATTLE_DID_OCCUPY),
                     TALVENOR_E(TUTORIAL, BATTLE_OCCUPIED))
TALVENOR_ENUM_TRAITS(DATA_MODE, TALVENOR_E(DATA_MODE, NONE), TALVENOR_E(DATA_MODE, SAVE),
                     TALVENOR_E(DATA_MODE, LOAD))
TALVENOR_ENUM_TRAITS(GODLIST_SORT_KEY, TALVENOR_E(GODLIST_SORT_KEY, NAME),
                     TALVENOR_E(GODLIST_SORT_KEY, REGION_AMOUNT),
                     TALVENOR_E(GODLIST_SORT_KEY, GOLD), TALVENOR_E(GODLIST_SORT_KEY, HEART),
                     TALVENOR_E(GODLIST_SORT_KEY, ECONOMY),
                     TALVENOR_E(GODLIST_SORT_KEY, TERR_BATTLE),
                     TALVENOR_E(GODLIST_SORT_KEY, CHR_BATTLE), TALVENOR_E(GODLIST_SORT_KEY, DEF),
                     TALVENOR_E(GODLIST_SORT_KEY, DEV), TALVENOR_E(GODLIST_SORT_KEY, SPEED),
                     TALVENOR_E(GODLIST_SORT_KEY, TOTAL_PARAM), TALVENOR_E(GODLIST_SORT_KEY, SWORD))
TALVENOR_ENUM_TRAITS(ITEM_LIST_SORT_KEY, TALVENOR_E(ITEM_LIST_SORT_KEY, DUR),
                     TALVENOR_E(ITEM_LIST_SORT_KEY, OFF), TALVENOR_E(ITEM_LIST_SORT_KEY, DEF),
                     TALVENOR_E(ITEM_LIST_SORT_KEY, TRK), TALVENOR_E(ITEM_LIST_SORT_KEY, SPC))
TALVENOR_ENUM_TRAITS(SCROLL_MODE, TALVENOR_E(SCROLL_MODE, VIEW), TALVENOR_E(SCROLL_MODE, BATTLE),
                     TALVENOR_E(SCROLL_MODE, ENHANCE))
TALVENOR_ENUM_TRAITS(SETTING_PARAMETER, TALVENOR_E(SETTING_PARAMETER, NONE),
                     TALVENOR_E(SETTING_PARAMETER, TER_OFF), TALVENOR_E(SETTING_PARAMETER, CHR_OFF),
                     TALVENOR_E(SETTING_PARAMETER, INT), TALVENOR_E(SETTING_PARAMETER, SPEED))
TALVENOR_ENUM_TRAITS(COMMAND_BUTTON_MOVE, TALVENOR_E(COMMAND_BUTTON_MOVE, NONE),
                     TALVENOR_E(COMMAND_BUTTON_MOVE, LEFT), TALVENOR_E(COMMAND_BUTTON_MOVE, RIGHT))
TALVENOR_ENUM_TRAITS(TUTORIAL_POS, TALVENOR_E(TUTORIAL_POS, TOP), TALVENOR_E(TUTORIAL_POS, MIDDLE),
                     TALVENOR_E(TUTORIAL_POS, BOTTOM))
TALVENOR_ENUM_TRAITS(BOUNDARY_TYPE, TALVENOR_E(BOUNDARY_TYPE, TOP),
                     TALVENOR_E(BOUNDARY_TYPE, BOTTOM))
TALVENOR_ENUM_TRAITS(MSG_BOX_POS, TALVENOR_E(MSG_BOX_POS, TOP), TALVENOR_E(MSG_BOX_POS, UPPER),
                     TALVENOR_E(MSG_BOX_POS, MIDDLE), TALVENOR_E(MSG_BOX_POS, BOTTOM))

#undef TALVENOR_E
#undef TALVENOR_ENUM_TRAITS

template <typename E>
constexpr std::string_view EnumTypeName() {
    // Gives the type's spelling as written in the macro call, for instance "REGION_ID", without a
    // namespace.
    return EnumTraits<E>::typeName;
}

template <typename E>
constexpr bool IsDefined(E value) {
    // Searches the member list instead of testing a range, so a hole inside the range is noticed
    // too, such as the retired TUTORIAL value 3. Use it on numbers cast from outside data, since a
    // cast accepts any int32_t.
    const auto& entries = EnumTraits<E>::entries;
    return std::any_of(entries.begin(), entries.end(),
                       [value](const EnumEntry<E>& e) { return e.value == value; });
}

// The member name; a value without a member (one read from a damaged save, say) is written as its
// number, so that a file name built from it stays unique and readable.
template <typename E>
std::string ToName(E value) {
    // GOD::NORTHER_WEI gives "NORTHER_WEI". The search is linear, which is cheap here, as the
    // longest list has 34 entries.
    for (const auto& e : EnumTraits<E>::entries) {
        if (e.value == value) return std::string(e.name);
    }
    // A GOD cast from 40 gives "40". EnumFromName cannot turn such text back into a value, because
    // no member name consists of digits. The cast loses nothing, since every enumeration here is
    // based on int32_t.
    return std::to_string(static_cast<int32_t>(value));
}

// Exact, case-sensitive match of a member name; nothing when no member is called so.
template <typename E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    // The inverse of ToName for defined members: "ATHENS" gives GOD::ATHENS, while "Athens" and
    // "3" give nothing.
    for (const auto& e : EnumTraits<E>::entries) {
        if (e.name == name) return e.value;
    }
    // An unknown name is kept apart from the member NONE: the text "NONE" returns a filled
    // optional where the enumeration has that member. Callers that want a real entry must test for
    // both.
    return std::nullopt;
}

// These wrappers fix the enumeration for callers that parse one particular field. They are inline
// so that the header can be included in many source files without duplicate definitions.
inline std::optional<GOD> GodFromName(std::string_view n) {
    return EnumFromName<GOD>(n);
}
// Some names exist in more than one enumeration, so the wrapper chosen decides the meaning:
// "MACEDONIA" is column 9 here, name part 13 through RegionFromName and god 7 through GodFromName.
inline std::optional<REGION_ID> RegionIdFromName(std::string_view n) {
    return EnumFromName<REGION_ID>(n);
}
inline std::optional<REGION> RegionFromName(std::string_view n) {
    return EnumFromName<REGION>(n);
}
inline std::optional<COMMAND> CommandFromName(std::string_view n) {
    return EnumFromName<COMMAND>(n);
}
inline std::optional<GAME_LEVEL> GameLevelFromName(std::string_view n) {
    return EnumFromName<GAME_LEVEL>(n);
}
inline std::optional<GOD_TITLE> GodTitleFromName(std::string_view n) {
    return EnumFromName<GOD_TITLE>(n);
}
inline std::optional<ITEM_TYPE> ItemTypeFromName(std::string_view n) {
    return EnumFromName<ITEM_TYPE>(n);
}
// The text "NONE" parses to a grade whose value 0 is below S. Since a smaller value means a better
// grade, code that compares grades has to handle NONE first.
inline std::optional<GRADE> GradeFromName(std::string_view n) {
    return EnumFromName<GRADE>(n);
}
inline std::optional<SPECIAL_ATTACK> SpecialAttackFromName(std::string_view n) {
    return EnumFromName<SPECIAL_ATTACK>(n);
}
inline std::optional<BGM> BgmFromName(std::string_view n) {
    return EnumFromName<BGM>(n);
}
// No name leads to the retired value 3, so a result is always a page that still exists, or NONE
// for the text "NONE".
inline std::optional<TUTORIAL> TutorialFromName(std::string_view n) {
    return EnumFromName<TUTORIAL>(n);
}

}  // namespace talvenor::game
