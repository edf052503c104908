#include "game/persistence/GodRecord.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "game/persistence/EnumEntry.h"

namespace talvenor::game {

std::vector<int32_t> GodRecord::ToIntList() const {
    return {static_cast<int32_t>(originRegionID),
            static_cast<int32_t>(mainBGM),
            heart,
            gold,
            economy,
            territorialBattleOffense,
            chronicalBattleOffense,
            intellect,
            speed,
            enhancementStoneAmount,
            static_cast<int32_t>(commandInProgress),
            static_cast<int32_t>(previousCIP),
            initialCommandParameterAmount,
            goldToConsumeInThisCommand,
            fromYear,
            static_cast<int32_t>(imageGod),
            maxGold,
            maxHeart,
            maxTerritorialBattleOffense,
            maxChronicalBattleOffense,
            maxIntellect,
            maxSpeed,
            experience,
            regionAmount};
}

std::vector<float> GodRecord::ToFloatList() const {
    return {secPassedFromLastIncome,
            totalIncreasedParameterAmount,
            totalSecsPassedInCommand,
            secsLeftUntilNextCommand,
            totalParameterIncreaseAmountPerCommand,
            totalSecsPerCommand,
            color.r,
            color.g,
            color.b};
}

std::vector<std::string> GodRecord::ToStringList() const {
    return {label, nameEnglish, nameJapanese, enhancingItemName};
}

void GodRecord::ReadIntList(const std::vector<int32_t>& list, std::string_view where) {
    // Entry by entry: lists of 14, 15, 16 and 23 entries come from earlier versions, and a list
    // of any other length is taken as far as it goes rather than read past its end.
    const size_t n = std::min(list.size(), kRegionAmountIndex);
    for (size_t i = 0; i < n; ++i) {
        const int32_t v = list[i];
        const std::string entry = fmt::format("{} entry {}", where, i);
        switch (i) {
            case 0:
                ReadEnumEntry(originRegionID, v, entry);
                break;
            case 1:
                ReadEnumEntry(mainBGM, v, entry);
                break;
            case 2:
                heart = v;
                break;
            case 3:
                gold = v;
                break;
            case 4:
                economy = v;
                break;
            case 5:
                territorialBattleOffense = v;
                break;
            case 6:
                chronicalBattleOffense = v;
                break;
            case 7:
                intellect = v;
                break;
            case 8:
                speed = v;
                break;
            case 9:
                enhancementStoneAmount = v;
                break;
            case 10:
                ReadEnumEntry(commandInProgress, v, entry);
                break;
            case 11:
                ReadEnumEntry(previousCIP, v, entry);
                break;
            case 12:
                initialCommandParameterAmount = v;
                break;
            case 13:
                goldToConsumeInThisCommand = v;
                break;
            case 14:
                fromYear = v;
                break;
            case 15:
                ReadEnumEntry(imageGod, v, entry);
                break;
            case 16:
                maxGold = v;
                break;
            case 17:
                maxHeart = v;
                break;
            case 18:
                maxTerritorialBattleOffense = v;
                break;
            case 19:
                maxChronicalBattleOffense = v;
                break;
            case 20:
                maxIntellect = v;
                break;
            case 21:
                maxSpeed = v;
                break;
            case 22:
                experience = v;
                break;
            default:
                break;
        }
    }
}

void GodRecord::ReadFloatList(const std::vector<float>& list) {
    float* const fields[] = {&secPassedFromLastIncome,
                             &totalIncreasedParameterAmount,
                             &totalSecsPassedInCommand,
                             &secsLeftUntilNextCommand,
                             &totalParameterIncreaseAmountPerCommand,
                             &totalSecsPerCommand,
                             &color.r,
                             &color.g,
                             &color.b};
    const size_t n = std::min(list.size(), std::size(fields));
    for (size_t i = 0; i < n; ++i) *fields[i] = list[i];
}

void GodRecord::ReadStringList(const std::vector<std::string>& list) {
    std::string* const fields[] = {&label, &nameEnglish, &nameJapanese, &enhancingItemName};
    const size_t n = std::min(list.size(), std::size(fields));
    for (size_t i = 0; i < n; ++i) *fields[i] = list[i];
}

}  // namespace talvenor::game
