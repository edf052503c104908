/*
 * Composes the sentences of a god's chronicle in Japanese or English from catalog texts looked up
 * by key. The region text is built in steps: held columns are counted per area, the counts become
 * amount words, the phrases are joined by the rules of the language, and the length of the column
 * list picks the closing wording. PeakText combines that region text with a century, while
 * HistoryContent takes its peak as a finished string. The functions work from their arguments and
 * the catalog, and keep no state between calls.
 */
#include "game/gods/GodChronicle.h"

#include <algorithm>
#include <array>

#include "game/world/TextCatalog.h"
#include "game/world/WorldTexts.h"

namespace talvenor::game {

namespace {

using R = REGION_ID;

bool Has(const std::vector<REGION_ID>& list, REGION_ID rid) {
    return std::find(list.begin(), list.end(), rid) != list.end();
}

template <size_t N>
int32_t CountHeld(const std::vector<REGION_ID>& list, const std::array<REGION_ID, N>& area) {
    // Counting runs over the area and not over the list, so a column listed twice counts once and
    // the result never exceeds N. The amount functions depend on that when they compare with the
    // full count.
    return static_cast<int32_t>(
        std::count_if(area.begin(), area.end(), [&](REGION_ID r) { return Has(list, r); }));
}

// How much of an area a god holds, by the number of its columns held: six-column areas and
// China (seven) draw the line at different counts. Europe's half reads "about half" in English.
const BilingualText& Amount6(int32_t n, bool europe) {
    // Six and three are matched exactly before the wider test, which leaves 4 and 5 as "most" and
    // 1 and 2 as "part". Zero would also read as "part", so AreaPhrases skips an area with no
    // column held.
    if (n == 6) return FixedText("gods.chronicle.amount.all");
    if (n == 3)
        return europe ? FixedText("gods.chronicle.amount.aboutHalf")
                      : FixedText("gods.chronicle.amount.nearHalf");
    if (n >= 4) return FixedText("gods.chronicle.amount.most");
    return FixedText("gods.chronicle.amount.part");
}

const BilingualText& AmountChina(int32_t t) {
    // Here 3 and 4 both read as near half, 5 and 6 as "most", and 1 and 2 as "part".
    if (t == 7) return FixedText("gods.chronicle.amount.all");
    if (t == 3 || t == 4) return FixedText("gods.chronicle.amount.nearHalf");
    if (t >= 5) return FixedText("gods.chronicle.amount.most");
    return FixedText("gods.chronicle.amount.part");
}

// Greece and Macedonia are left out of this list because AreaPhrases gives them a phrase of their
// own.
constexpr std::array<REGION_ID, 6> kEurope{R::IBERIA_WEST, R::IBERIA_EAST, R::FRANCE_SOUTH,
                                           R::FRANCE_EAST, R::ITALY_NORTH, R::ITALY_SOUTH};
constexpr std::array<REGION_ID, 6> kWestAsia{R::ANATOLIA_WEST, R::ANATOLIA_EAST,
                                             R::SYRIA_NORTH,   R::SYRIA_SOUTH,
                                             R::MESOPOTAMIA,   R::PERSIAN_PLATEAU};
constexpr std::array<REGION_ID, 6> kIndia{R::NORTH_INDIA_WEST, R::NORTH_INDIA_EAST,
                                          R::CTR_INDIA_WEST,   R::CTR_INDIA_EAST,
                                          R::EAST_INDIA_WEST,  R::EAST_INDIA_EAST};
// The size is tied to AmountChina, which compares with 7 for the whole area; a column added here
// needs new limits there.
constexpr std::array<REGION_ID, 7> kChina{
    R::SOUTH_CHINA_WEST, R::SOUTH_CHINA_CTR,  R::SOUTH_CHINA_EAST, R::NORTH_CHINA_WEST,
    R::NORTH_CHINA_CTR,  R::NORTH_CHINA_EAST, R::MANCHURIA};

// The phrases follow the fixed order of the tests below, whatever the order of the list. A column
// can add no phrase at all, so the result may be empty for a list that is not.
std::vector<std::string> AreaPhrases(const std::vector<REGION_ID>& l, bool jp) {
    std::vector<std::string> p;
    if (Has(l, R::NORTH_AFRICA_COAST)) p.push_back(FixedText("gods.theCoastOfNorthAfrica").In(jp));
    if (int32_t n = CountHeld(l, kEurope); n >= 1)
        p.push_back(FormatText("gods.chronicle.area.europe", jp, Amount6(n, true).In(jp)));
    // Both columns are needed for this phrase; either one alone adds nothing.
    if (Has(l, R::GREECE) && Has(l, R::MACEDONIA)) p.push_back(FixedText("gods.balkan").In(jp));
    if (Has(l, R::EGYPT)) p.push_back(FixedText("gods.egypt").In(jp));
    if (int32_t n = CountHeld(l, kWestAsia); n >= 1)
        p.push_back(FormatText("gods.chronicle.area.westAsia", jp, Amount6(n, false).In(jp)));
    if (int32_t n = CountHeld(l, kIndia); n >= 1)
        p.push_back(FormatText("gods.chronicle.area.india", jp, Amount6(n, false).In(jp)));
    if (int32_t t = CountHeld(l, kChina); t >= 1)
        p.push_back(FormatText("gods.chronicle.area.china", jp, AmountChina(t).In(jp)));
    // The pair is tested before the single columns, so in the second branch exactly one is held
    // and testing the north alone decides the wording. Japan below works the same way.
    const bool kn = Has(l, R::KOREA_NORTH), ks = Has(l, R::KOREA_SOUTH);
    if (kn && ks) {
        p.push_back(FixedText("gods.theEntireKoreanPeninsula").In(jp));
    } else if (kn || ks) {
        const BilingualText& part =
            kn ? FixedText("gods.chronicle.part.north") : FixedText("gods.chronicle.part.south");
        p.push_back(FormatText("gods.chronicle.area.korea", jp, part.In(jp)));
    }
    const bool jw = Has(l, R::JAPAN_WEST), je = Has(l, R::JAPAN_EAST);
    if (jw && je) {
        p.push_back(FixedText("gods.theEntireJapaneseIslands").In(jp));
    } else if (jw || je) {
        const BilingualText& part =
            jw ? FixedText("gods.chronicle.part.west") : FixedText("gods.chronicle.part.east");
        p.push_back(FormatText("gods.chronicle.area.japan", jp, part.In(jp)));
    }
    return p;
}

}  // namespace

std::string GodChronicle::TitleLine(const std::string& name, int32_t from, int32_t to,
                                    bool inJapanese) {
    const bool startUnknown = from < kFirstYear + 1 || from > kLastYear;
    const bool endUnknown = to >= kLastYear || to < kFirstYear;
    return FormatText("gods.chronicle.titleLine", inJapanese, name,
                      startUnknown ? "???" : GetYearString(from, inJapanese),
                      endUnknown ? "???" : GetYearString(to, inJapanese));
}

std::string GodChronicle::HistoryContent(const std::string& n, const std::string& o, int32_t from,
                                         int32_t to, bool interrupted, const std::string& peak,
                                         bool jp) {
    const bool ancient = from < kFirstYear + 1;
    const bool lasting = to >= kLastYear;
    const std::string founded =
        ancient ? FixedText("gods.chronicle.history.ancient").In(jp) : GetYearString(from, jp);
    const std::string existed =
        lasting ? FixedText("gods.chronicle.history.lasting").In(jp)
                : FormatText("gods.chronicle.history.until", jp, GetYearString(to, jp));
    // Both texts are filled with the same five arguments in the same order, so a change to the
    // arguments has to suit both.
    const std::string_view key =
        interrupted ? "gods.chronicle.history.interrupted" : "gods.chronicle.history";
    return FormatText(key, jp, n, o, founded, existed, peak);
}

std::string GodChronicle::PeakText(int32_t peakYear, const std::vector<REGION_ID>& ridList,
                                   bool jp) {
    // Only the century of peakYear reaches the text, not the year itself.
    return FormatText("gods.chronicle.peak", jp, GetCenturyString(peakYear, jp),
                      RegionString(ridList, jp));
}

std::string GodChronicle::RegionString(const std::vector<REGION_ID>& ridList, bool jp) {
    const auto phrases = AreaPhrases(ridList, jp);
    // This is the length of the list, not the number of phrases, so columns that add no phrase
    // still raise the rank of the realm.
    const size_t k = ridList.size();
    // Japanese joins the second area with から and the rest with 、; English lists them with
    // commas and "and" before the last.
    std::string areas;
    for (size_t i = 0; i < phrases.size(); ++i) {
        // The separator goes in front of every phrase but the first. In English the second of two
        // phrases is also the last and gets the "last" joiner, while three phrases use "next" and
        // then "last". In Japanese only the position counts, so the joiner for index 1 is the same
        // however many follow.
        if (i > 0) {
            if (jp)
                areas += (i == 1 ? FixedText("gods.chronicle.join.second")
                                 : FixedText("gods.chronicle.join.next"))
                             .ja;
            else
                areas += (i + 1 == phrases.size() ? FixedText("gods.chronicle.join.last")
                                                  : FixedText("gods.chronicle.join.next"))
                             .en;
        }
        areas += phrases[i];
    }
    // Lengths 5 to 7 match no branch and keep this value. Below 5 is regional, 8 to 16 empire, 17
    // to 32 global and exactly 33 world. The larger limits must be tested first, or 20 would
    // already stop at the empire branch.
    std::string_view realm = "gods.chronicle.realm.power";
    if (k == 33)
        realm = "gods.chronicle.realm.world";
    else if (k > 16)
        realm = "gods.chronicle.realm.global";
    else if (k > 7)
        realm = "gods.chronicle.realm.empire";
    else if (k < 5)
        realm = "gods.chronicle.realm.regional";
    return FormatText(realm, jp, areas);
}

std::string GodChronicle::TitlesString(const std::vector<GOD_TITLE>& titles, bool jp) {
    if (titles.empty()) return FixedText("gods.none").In(jp);
    // Sorting is done on a copy because the caller's list is const. The order is that of the
    // GOD_TITLE values, so renumbering them reorders the text.
    std::vector<GOD_TITLE> ordered = titles;
    std::sort(ordered.begin(), ordered.end());
    std::string out;
    for (size_t i = 0; i < ordered.size(); ++i) {
        if (i > 0) out += FixedText("gods.chronicle.listSeparator").In(jp);
        out += GetTitleString(ordered[i], jp);
    }
    return out;
}

std::string GodChronicle::CommandInProgressText(COMMAND c, bool jp) {
    switch (c) {
        case COMMAND::DEVELOP:
            return FixedText("gods.developing").In(jp);
        case COMMAND::INCREASE_HEART:
            return FixedText("gods.increasingHeart").In(jp);
        case COMMAND::SEARCH:
            return FixedText("gods.searching").In(jp);
        case COMMAND::COLONIZE:
            return FixedText("gods.colonizing").In(jp);
        case COMMAND::ENH_PARAMETER:
        case COMMAND::ENH_WPN_OFN:
        case COMMAND::ENH_WPN_DEF:
        case COMMAND::ENH_WPN_TRK:
            return FixedText("gods.enhancing").In(jp);
        case COMMAND::AFTER_BATTLE:
            return FixedText("gods.postBattleProcessing").In(jp);
        // Commands without a case, REST and DEAD among them, give an empty string, which callers
        // must be ready to show or skip.
        default:
            return {};
    }
}

}  // namespace talvenor::game
