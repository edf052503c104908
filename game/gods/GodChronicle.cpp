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
    return static_cast<int32_t>(
        std::count_if(area.begin(), area.end(), [&](REGION_ID r) { return Has(list, r); }));
}

std::string Q6(int32_t n) {
    if (n == 6) return "全域";
    if (n == 3) return "半分近く";
    if (n >= 4) return "大半";
    return "一部";
}

// `half` is the English wording for three of six columns, which differs between areas.
std::string E6(int32_t n, const char* half) {
    if (n == 6) return "the entire ";
    if (n == 3) return half;
    if (n >= 4) return "most of ";
    return "a part of ";
}

std::string QC(int32_t t) {
    if (t == 7) return "全域";
    if (t == 3 || t == 4) return "半分近く";
    if (t >= 5) return "大半";
    return "一部";
}

std::string EC(int32_t t) {
    if (t == 7) return "the entire ";
    if (t == 3 || t == 4) return "half of ";
    if (t >= 5) return "most of ";
    return "a part of ";
}

constexpr std::array<REGION_ID, 6> kEurope{R::IBERIA_WEST, R::IBERIA_EAST, R::FRANCE_SOUTH,
                                           R::FRANCE_EAST, R::ITALY_NORTH, R::ITALY_SOUTH};
constexpr std::array<REGION_ID, 6> kWestAsia{R::ANATOLIA_WEST, R::ANATOLIA_EAST,
                                             R::SYRIA_NORTH,   R::SYRIA_SOUTH,
                                             R::MESOPOTAMIA,   R::PERSIAN_PLATEAU};
constexpr std::array<REGION_ID, 6> kIndia{R::NORTH_INDIA_WEST, R::NORTH_INDIA_EAST,
                                          R::CTR_INDIA_WEST,   R::CTR_INDIA_EAST,
                                          R::EAST_INDIA_WEST,  R::EAST_INDIA_EAST};
constexpr std::array<REGION_ID, 7> kChina{
    R::SOUTH_CHINA_WEST, R::SOUTH_CHINA_CTR,  R::SOUTH_CHINA_EAST, R::NORTH_CHINA_WEST,
    R::NORTH_CHINA_CTR,  R::NORTH_CHINA_EAST, R::MANCHURIA};

std::vector<std::string> AreaPhrases(const std::vector<REGION_ID>& l, bool jp) {
    std::vector<std::string> p;
    if (Has(l, R::NORTH_AFRICA_COAST)) p.push_back(FixedText("gods.theCoastOfNorthAfrica").In(jp));
    if (int32_t n = CountHeld(l, kEurope); n >= 1)
        p.push_back(jp ? "ヨーロッパの" + Q6(n) : E6(n, "about half of ") + "Europe");
    if (Has(l, R::GREECE) && Has(l, R::MACEDONIA)) p.push_back(FixedText("gods.balkan").In(jp));
    if (Has(l, R::EGYPT)) p.push_back(FixedText("gods.egypt").In(jp));
    if (int32_t n = CountHeld(l, kWestAsia); n >= 1)
        p.push_back(jp ? "西アジアの" + Q6(n) : E6(n, "half of ") + "West Asia");
    if (int32_t n = CountHeld(l, kIndia); n >= 1)
        p.push_back(jp ? "インド亜大陸" + Q6(n) : E6(n, "half of ") + "Indian Subcontinent");
    if (int32_t t = CountHeld(l, kChina); t >= 1)
        p.push_back(jp ? "中国大陸の" + QC(t) : EC(t) + " Mainland China");
    const bool kn = Has(l, R::KOREA_NORTH), ks = Has(l, R::KOREA_SOUTH);
    if (kn && ks) {
        p.push_back(FixedText("gods.theEntireKoreanPeninsula").In(jp));
    } else if (kn || ks) {
        p.push_back(jp ? std::string("朝鮮半島の") + (kn ? "北部" : "南部")
                       : std::string(kn ? "north of " : "south of ") + "Korean Peninsula");
    }
    const bool jw = Has(l, R::JAPAN_WEST), je = Has(l, R::JAPAN_EAST);
    if (jw && je) {
        p.push_back(FixedText("gods.theEntireJapaneseIslands").In(jp));
    } else if (jw || je) {
        p.push_back(jp ? std::string("日本列島の") + (jw ? "西部" : "東部")
                       : std::string(jw ? "west of " : "east of ") + "Japanese Islands");
    }
    return p;
}

}  // namespace

std::string GodChronicle::TitleLine(const std::string& name, int32_t from, int32_t to,
                                    bool inJapanese) {
    const bool startUnknown = from < kFirstYear + 1 || from > kLastYear;
    const bool endUnknown = to >= kLastYear || to < kFirstYear;
    return name + "（" + (startUnknown ? "???" : GetYearString(from, inJapanese)) + "〜" +
           (endUnknown ? "???" : GetYearString(to, inJapanese)) + "）";
}

std::string GodChronicle::HistoryContent(const std::string& n, const std::string& o, int32_t from,
                                         int32_t to, bool interrupted, const std::string& peak,
                                         bool jp) {
    const bool ancient = from < kFirstYear + 1;
    const bool lasting = to >= kLastYear;
    if (jp) {
        return "＜" + n + "略史＞\n" + n + "は、" + o + "で" +
               (ancient ? "古代" : GetYearString(from, true)) + "に建国され、" +
               (interrupted ? "途中で滅んだものの再興され、" : "") +
               (lasting ? "中世以降も" : GetYearString(to, true) + "迄") + "存在していた国家。\n" +
               peak;
    }
    return "<Brief History of " + n + ">\n" + n + " was founded in " + o + " in " +
           (ancient ? " ancient time." : GetYearString(from, false)) +
           (interrupted ? " Its history was interruped for a while, but was rebuilt and existed "
                        : " It existed ") +
           (lasting ? "after the midieval period. " : "until " + GetYearString(to, false)) + "\n" +
           peak;
}

std::string GodChronicle::PeakText(int32_t peakYear, const std::vector<REGION_ID>& ridList,
                                   bool jp) {
    if (jp)
        return GetCenturyString(peakYear, true) + "に全盛期を迎え、" + RegionString(ridList, true);
    return "It was at its peak in the " + GetCenturyString(peakYear, false) + ", when it was " +
           RegionString(ridList, false);
}

std::string GodChronicle::RegionString(const std::vector<REGION_ID>& ridList, bool jp) {
    const auto phrases = AreaPhrases(ridList, jp);
    const size_t k = ridList.size();
    std::string out;
    if (jp) {
        for (size_t i = 0; i < phrases.size(); ++i) {
            if (i == 1) out += "から";
            if (i >= 2) out += "、";
            out += phrases[i];
        }
        out += "に渡る";
        if (k == 33) return out + "ユーラシア世界の統一を果たした、世界史上最大の帝国であった。";
        if (k > 16) return out + "ユーラシア世界の半分以上を支配下に置く、世界帝国であった。";
        if (k > 7) return out + "広大な領土を有する大帝国であった。";
        if (k < 5) return out + "領土を持つ地域大国であった";
        return out + "地域を支配する大国であった。";
    }
    if (k == 33) {
        out = "the largest empire in history ";
    } else if (k > 16) {
        out = "a global power ";
    } else if (k > 7) {
        out = "a great empire ";
    } else if (k < 5) {
        out = "a regional power ";
    } else {
        out = "a great power ";
    }
    out += "that ruled ";
    for (size_t i = 0; i < phrases.size(); ++i) {
        if (i > 0) out += (i + 1 == phrases.size()) ? " and " : ", ";
        out += phrases[i];
    }
    return out + ".";
}

std::string GodChronicle::TitlesString(const std::vector<GOD_TITLE>& titles, bool jp) {
    if (titles.empty()) return FixedText("gods.none").In(jp);
    std::vector<GOD_TITLE> ordered = titles;
    std::sort(ordered.begin(), ordered.end());
    std::string out;
    for (size_t i = 0; i < ordered.size(); ++i) {
        if (i > 0) out += jp ? "、" : ", ";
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
        default:
            return {};
    }
}

}  // namespace talvenor::game
