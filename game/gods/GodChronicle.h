#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/world/Enums.h"

namespace talvenor::game {

// The wording of a god's description texts, from plain facts about the god, so that the words
// can be checked without a scene. GodData gathers the facts and forwards here.
class GodChronicle {
  public:
    // "（from〜to）" with the name in front when one is given. A start before the table's first
    // year or after its last, and an end at or after the last year or before the first, read
    // "???": a god that holds nothing (5000 to -5000) shows "???" on both sides.
    static std::string TitleLine(const std::string& name, int32_t from, int32_t to,
                                 bool inJapanese);

    // The brief history; `peak` is the peak text, possibly empty.
    static std::string HistoryContent(const std::string& name, const std::string& origin,
                                      int32_t from, int32_t to, bool interrupted,
                                      const std::string& peak, bool inJapanese);

    // "…に全盛期を迎え、" / "It was at its peak in the …" followed by the territory wording.
    static std::string PeakText(int32_t peakYear, const std::vector<REGION_ID>& ridList,
                                bool inJapanese);

    // The areas the columns cover, joined, with the ending chosen by the number of columns.
    static std::string RegionString(const std::vector<REGION_ID>& ridList, bool inJapanese);

    // Held titles in title order; "無し" / "None" when there are none.
    static std::string TitlesString(const std::vector<GOD_TITLE>& titles, bool inJapanese);

    static std::string CommandInProgressText(COMMAND command, bool inJapanese);
};

}  // namespace talvenor::game
