/*
 * Turns world values such as regions, titles, levels, years and gods into the text shown in the
 * chosen language. Most functions first check that the value is one they have a text for, then
 * build a catalogue key from its member name through MemberText. Values that fail the check get a
 * fixed fallback, so callers always receive a string. Years and centuries pick a key by era and
 * fill in a number or an ordinal.
 */
#include "game/world/WorldTexts.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

#include "game/world/TextCatalog.h"

namespace talvenor::game {
namespace {

// The texts of enumeration values are in content/texts/world.json under the value's member
// name ("world.region.EUROPE"), so every value has its text in both languages.
std::string MemberText(std::string_view group, const std::string& member, bool inJapanese) {
    return FixedText(fmt::format("world.{}.{}", group, member)).In(inJapanese);
}

// These counts are exclusive upper bounds for InRange. A value added at the end of either
// enumeration gets the fallback text until its count is raised.
constexpr int32_t kRegionCount = 34;   // REGION values NONE .. PERSIAN_PLATEAU
constexpr int32_t kGodTitleCount = 8;  // GOD_TITLE values NONE .. KING_OF_JAPAN

struct NewGameCard {
    GOD god;
    int stars;
};

// The stars rate how hard a god is to play from its start.
constexpr NewGameCard kNewGameCards[] = {
    {GOD::ROMAN_EMP, 1},   {GOD::ROMAN_REP, 2},   {GOD::ATHENS, 3},       {GOD::CARTHAGE, 2},
    {GOD::PERSIAN_EMP, 2}, {GOD::PARTHIAN, 2},    {GOD::MACEDONIA, 2},    {GOD::PTOLEMAIC, 3},
    {GOD::SELEUCID, 2},    {GOD::SASANIAN, 2},    {GOD::MAURYA, 2},       {GOD::KUSHAN, 2},
    {GOD::SATAVAHANA, 2},  {GOD::QIN, 2},         {GOD::HAN, 1},          {GOD::JIN, 2},
    {GOD::GOGURYEO, 2},    {GOD::YAMATAI, 3},     {GOD::YAMATO, 2},       {GOD::BYZANTINE, 2},
    {GOD::GUPTA, 2},       {GOD::SILLA, 3},       {GOD::WIMAN_JOSEON, 3}, {GOD::ZHOU, 2},
    {GOD::NANDA, 3},       {GOD::NORTHER_WEI, 2},
};

// The range is half-open: first is accepted, end is not.
template <typename E>
bool InRange(E value, int32_t first, int32_t end) {
    const auto v = static_cast<int32_t>(value);
    return v >= first && v < end;
}

}  // namespace

std::string GetRegionNameString(REGION region, bool inJapanese) {
    if (InRange(region, 0, kRegionCount)) return MemberText("region", ToName(region), inJapanese);
    return FixedText("world.region.error").In(inJapanese);
}

// Japanese runs from the large part to the small one, English from the small to the large. Parts
// that are NONE are skipped, so three NONE values give an empty string.
std::string GetRegionNameString(REGION regionL, REGION regionM, REGION regionS, bool inJapanese) {
    std::string name;
    if (inJapanese) {
        if (regionL != REGION::NONE) {
            name += GetRegionNameString(regionL, true);
            // Egypt is a country name that takes the next part directly.
            if (regionL != REGION::EGYPT) name += FixedText("world.regionName.largeJoin").ja;
        }
        if (regionM != REGION::NONE) name += GetRegionNameString(regionM, true);
        if (regionS != REGION::NONE) name += GetRegionNameString(regionS, true);
        return name;
    }
    if (regionS != REGION::NONE) name += GetRegionNameString(regionS, false) + " ";
    if (regionM != REGION::NONE)
        name += GetRegionNameString(regionM, false) + FixedText("world.regionName.largeJoin").en;
    if (regionL != REGION::NONE) name += GetRegionNameString(regionL, false);
    return name;
}

std::string GetTitleString(GOD_TITLE title, bool inJapanese) {
    // Starting at 1 sends NONE to the fallback, unlike the region lookup above, which starts at 0
    // and has a text for NONE.
    if (InRange(title, 1, kGodTitleCount)) return MemberText("title", ToName(title), inJapanese);
    return "Not Found";
}

std::string GetGameLevelText(GAME_LEVEL level, GAME_LEVEL currentLevel, bool inJapanese) {
    // NONE means "whatever is being played"; when nothing is chosen yet either, it is just an
    // unknown level rather than a question to ask again.
    if (level == GAME_LEVEL::NONE) level = currentLevel;
    // With level NONE and HARD being played this gives the text of HARD; with both NONE it falls
    // to the default.
    switch (level) {
        case GAME_LEVEL::EASY:
        case GAME_LEVEL::NORMAL:
        case GAME_LEVEL::HARD:
            return MemberText("level", ToName(level), inJapanese);
        default:
            return "???";
    }
}

std::string GetEnhanceCommandString(COMMAND command, bool inJapanese) {
    switch (command) {
        case COMMAND::ENH_PARAMETER:
        case COMMAND::ENH_WPN_OFN:
        case COMMAND::ENH_WPN_DEF:
        case COMMAND::ENH_WPN_TRK:
            return MemberText("enhance", ToName(command), inJapanese);
        default:
            return "NONE";
    }
}

std::string GetYearString(int32_t year, bool inJapanese) {
    // The era is carried by the choice of key, so the number goes in without its sign: -44 uses
    // the bc text with 44.
    const int32_t n = std::abs(year);
    if (year < 0) return FormatText("world.year.bc", inJapanese, n);
    if (year > 0) return FormatText("world.year.ad", inJapanese, n);
    return FormatText("world.year.zero", inJapanese, n);
}

// The placeholder receives a plain number in Japanese but an ordinal word in English, so the two
// texts of a key are filled in separately. Year 0 takes the ad key.
std::string GetCenturyString(int32_t year, bool inJapanese) {
    const int32_t n = std::abs(year);
    const std::string_view key = year < 0 ? "world.century.bc" : "world.century.ad";
    if (inJapanese) return FormatText(key, true, n / 100 + 1);
    constexpr std::array<std::string_view, 6> kOrdinals = {"1st ", "2nd ", "3rd ",
                                                           "4th ", "5th ", "6th "};
    // The index counts from zero, so there is no + 1 here: year 250 gives index 2, "3rd ", where
    // the Japanese branch gives 3. From 600 on, in either era, the ordinal is empty, and as the
    // space is part of the ordinal none is left behind.
    const size_t century = static_cast<size_t>(n / 100);
    const std::string_view ordinal = century < kOrdinals.size() ? kOrdinals[century] : "";
    return FormatText(key, false, ordinal);
}

std::string GetGodLabelString(GOD god, bool inJapanese) {
    if (InRange(god, 0, kGodCount)) return MemberText("godLabel", ToName(god), inJapanese);
    return "???";
}

// Gives two lines, the stars and then the area text: HAN yields one star above the text of
// world.newGame.area.HAN. A god without a card gets a placeholder of the same two-line shape, so
// adding a playable god needs both a card and an area text.
std::string GetNewGameText(GOD god, bool inJapanese) {
    for (const NewGameCard& c : kNewGameCards) {
        if (c.god != god) continue;
        std::string stars;
        for (int i = 0; i < c.stars; ++i) stars += "★";
        return stars + "\n" + MemberText("newGame.area", ToName(god), inJapanese);
    }
    return "???\n???";
}

}  // namespace talvenor::game
