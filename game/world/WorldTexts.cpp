#include "game/world/WorldTexts.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

namespace talvenor::game {
namespace {

struct TextPair {
    std::string_view jpn;
    std::string_view eng;
};

std::string Pick(const TextPair& t, bool inJapanese) {
    return std::string(inJapanese ? t.jpn : t.eng);
}

// Indexed by REGION value.
constexpr std::array<TextPair, 34> kRegionNames = {{
    {"無し", "NONE"},
    {"北アフリカ", "North Africa"},
    {"ヨーロッパ", "Europe"},
    {"バルカン半島", "Balkan"},
    {"エジプト", "Egypt"},
    {"西アジア", "West Asia"},
    {"中国大陸", "Mainland China"},
    {"朝鮮半島", "Korean Peninsula"},
    {"日本列島", "Japanese Islands"},
    {"イベリア半島", "Iberia Peninsula"},
    {"フランス", "France"},
    {"イタリア半島", "Italian Peninsula"},
    {"ギリシャ", "Greece"},
    {"マケドニア", "Macedonia"},
    {"アナトリア", "Anatolia"},
    {"大シリア", "Greater Syria"},
    {"メソポタミア", "Mesopotamia"},
    {"北インド", "North India"},
    {"中央インド", "Central India"},
    {"東インド", "East India"},
    {"華南", "South China"},
    {"華北", "North China"},
    {"満州", "Manchuria"},
    {"沿岸部", "Coast"},
    {"北部", "Northern"},
    {"南部", "Southern"},
    {"西部", "Western"},
    {"東部", "Eastern"},
    {"中部", "Central"},
    {"南仏", "South"},
    {"西国", "West"},
    {"坂東", "East"},
    {"インド亜大陸", "Indian Subcontinent"},
    {"ペルシャ高原", "Persian Plateau"},
}};

// Indexed by GOD_TITLE value; 0 is never looked up.
constexpr std::array<TextPair, 8> kTitleNames = {{
    {"", ""},
    {"ヨーロッパ皇帝", "Emperor of Europe"},
    {"ファラオ", "Pharaoh"},
    {"シャー", "Shah"},
    {"マハラジャ", "Maharaja"},
    {"中国皇帝", "Emperor of China"},
    {"朝鮮王", "King of Korea"},
    {"大王（おおきみ）", "King of Japan"},
}};

// Indexed by GOD value. The Japanese labels are written vertically on the box, one character
// per line, which is why long vowels appear as the full-width bar.
constexpr std::array<TextPair, kGodCount> kGodLabels = {{
    {"???", "???"},
    {"ロ｜マ帝国", "ROMAN EMP."},
    {"共和制ロ｜マ", "ROMAN REP."},
    {"アテナイ", "ATHENS"},
    {"カルタゴ", "CARTHAGE"},
    {"ペルシャ帝国", "PERSIAN EMP."},
    {"パルティア王国", "PARTHIAN EMP."},
    {"マケドニア帝国", "MACEDONIAN EMP."},
    {"プトレマイオス朝", "PTOLEMAIC KINGD."},
    {"セレウコス朝", "SELEUCID EMP."},
    {"ササン朝", "SASANIAN EMP."},
    {"マウリヤ朝", "MAURYA EMP."},
    {"クシャ｜ナ朝", "KUSHAN EMP."},
    {"サ｜タヴァ｜ハナ朝˚", "SATAVAHANA EMP."},
    {"秦", "QIN DYNASTY"},
    {"漢王朝", "HAN DYNASTY"},
    {"晋", "JIN DYNASTY"},
    {"高句麗", "GOGURYEO"},
    {"邪馬台国", "YAMATAI"},
    {"大和朝廷", "YAMATO COURT"},
    {"ビザンツ帝国", "BYZANTINE EMP."},
    {"グプタ朝", "GUPTA EMP."},
    {"新羅", "SILLA"},
    {"衛氏朝鮮", "WIMAN JOSEON"},
    {"新国神", "NEW GOD"},
    {"???", "???"},
    {"???", "???"},
    {"???", "???"},
    {"???", "???"},
    {"周", "ZHOU DYNASTY"},
    {"ナンダ朝", "NANDA EMP."},
    {"北魏", "NORTHERN WEI"},
}};

struct NewGameCard {
    GOD god;
    int stars;
    TextPair area;
};

// The stars rate how hard a god is to play from its start.
constexpr NewGameCard kNewGameCards[] = {
    {GOD::ROMAN_EMP, 1, {"イタリア", "Italy"}},
    {GOD::ROMAN_REP, 2, {"イタリア", "Italy"}},
    {GOD::ATHENS, 3, {"ギリシャ", "Greece"}},
    {GOD::CARTHAGE, 2, {"北アフリカ沿岸部", "Northern African Coast"}},
    {GOD::PERSIAN_EMP, 2, {"ペルシャ", "Persia"}},
    {GOD::PARTHIAN, 2, {"ペルシャ", "Persia"}},
    {GOD::MACEDONIA, 2, {"マケドニア", "Macedonia"}},
    {GOD::PTOLEMAIC, 3, {"エジプト", "Egypt"}},
    {GOD::SELEUCID, 2, {"メソポタミア", "Mesopotamia"}},
    {GOD::SASANIAN, 2, {"ペルシャ", "Persia"}},
    {GOD::MAURYA, 2, {"インド", "India"}},
    {GOD::KUSHAN, 2, {"インド", "India"}},
    {GOD::SATAVAHANA, 2, {"インド", "India"}},
    {GOD::QIN, 2, {"中国", "China"}},
    {GOD::HAN, 1, {"中国", "China"}},
    {GOD::JIN, 2, {"中国", "China"}},
    {GOD::GOGURYEO, 2, {"朝鮮", "Korea"}},
    {GOD::YAMATAI, 3, {"日本", "Japan"}},
    {GOD::YAMATO, 2, {"日本", "Japan"}},
    {GOD::BYZANTINE, 2, {"バルカン半島", "Balkan"}},
    {GOD::GUPTA, 2, {"インド", "India"}},
    {GOD::SILLA, 3, {"朝鮮", "Korea"}},
    {GOD::WIMAN_JOSEON, 3, {"朝鮮", "Korea"}},
    {GOD::ZHOU, 2, {"中国", "China"}},
    {GOD::NANDA, 3, {"インド", "India"}},
    {GOD::NORTHER_WEI, 2, {"中国", "China"}},
};

template <typename E, size_t N>
const TextPair* Lookup(const std::array<TextPair, N>& table, E value, int32_t first) {
    const auto v = static_cast<int32_t>(value);
    if (v < first || v >= static_cast<int32_t>(N)) return nullptr;
    return &table[static_cast<size_t>(v)];
}

}  // namespace

std::string GetRegionNameString(REGION region, bool inJapanese) {
    if (const TextPair* t = Lookup(kRegionNames, region, 0)) return Pick(*t, inJapanese);
    return inJapanese ? "エラー" : "ERROR";
}

std::string GetRegionNameString(REGION regionL, REGION regionM, REGION regionS, bool inJapanese) {
    std::string name;
    if (inJapanese) {
        if (regionL != REGION::NONE) {
            name += GetRegionNameString(regionL, true);
            // Egypt is a country name that takes the next part directly.
            if (regionL != REGION::EGYPT) name += "の";
        }
        if (regionM != REGION::NONE) name += GetRegionNameString(regionM, true);
        if (regionS != REGION::NONE) name += GetRegionNameString(regionS, true);
        return name;
    }
    if (regionS != REGION::NONE) name += GetRegionNameString(regionS, false) + " ";
    if (regionM != REGION::NONE) name += GetRegionNameString(regionM, false) + ", ";
    if (regionL != REGION::NONE) name += GetRegionNameString(regionL, false);
    return name;
}

std::string GetTitleString(GOD_TITLE title, bool inJapanese) {
    if (const TextPair* t = Lookup(kTitleNames, title, 1)) return Pick(*t, inJapanese);
    return "Not Found";
}

std::string GetGameLevelText(GAME_LEVEL level, GAME_LEVEL currentLevel, bool inJapanese) {
    // NONE means "whatever is being played"; when nothing is chosen yet either, it is just an
    // unknown level rather than a question to ask again.
    if (level == GAME_LEVEL::NONE) level = currentLevel;
    switch (level) {
        case GAME_LEVEL::EASY:
            return inJapanese ? "初級" : "EASY";
        case GAME_LEVEL::NORMAL:
            return inJapanese ? "中級" : "NORMAL";
        case GAME_LEVEL::HARD:
            return inJapanese ? "上級" : "HARD";
        default:
            return "???";
    }
}

std::string GetEnhanceCommandString(COMMAND command, bool inJapanese) {
    switch (command) {
        case COMMAND::ENH_PARAMETER:
            return inJapanese ? "能力" : "Parameter";
        case COMMAND::ENH_WPN_OFN:
            return inJapanese ? "攻撃力" : "Offense";
        case COMMAND::ENH_WPN_DEF:
            return inJapanese ? "防御力" : "Defense";
        case COMMAND::ENH_WPN_TRK:
            return inJapanese ? "技" : "Trick";
        default:
            return "NONE";
    }
}

std::string GetYearString(int32_t year, bool inJapanese) {
    const int32_t n = std::abs(year);
    if (inJapanese) {
        const char* prefix = year < 0 ? "紀元前" : (year > 0 ? "西暦" : "");
        return fmt::format("{}{}年", prefix, n);
    }
    if (year < 0) return fmt::format("{} B.C.", n);
    if (year > 0) return fmt::format("{} A.D.", n);
    return "0";
}

std::string GetCenturyString(int32_t year, bool inJapanese) {
    const int32_t n = std::abs(year);
    if (inJapanese) return fmt::format("{}{}世紀", year < 0 ? "紀元前" : "", n / 100 + 1);
    constexpr std::array<std::string_view, 6> kOrdinals = {"1st ", "2nd ", "3rd ",
                                                           "4th ", "5th ", "6th "};
    const size_t century = static_cast<size_t>(n / 100);
    const std::string_view ordinal = century < kOrdinals.size() ? kOrdinals[century] : "";
    return fmt::format("{}century {}", ordinal, year < 0 ? "BC " : "");
}

std::string GetGodLabelString(GOD god, bool inJapanese) {
    if (const TextPair* t = Lookup(kGodLabels, god, 0)) return Pick(*t, inJapanese);
    return "???";
}

std::string GetNewGameText(GOD god, bool inJapanese) {
    for (const NewGameCard& c : kNewGameCards) {
        if (c.god != god) continue;
        std::string stars;
        for (int i = 0; i < c.stars; ++i) stars += "★";
        return stars + "\n" + Pick(c.area, inJapanese);
    }
    return "???\n???";
}

}  // namespace talvenor::game
