/*
 * Turns one god's saved values into three flat lists and back, where a value is known by its
 * position alone. The write side lays the entries out in a fixed order, and the read side must
 * follow the same order index by index. Integers go through a switch because enumerations, the
 * flag and the planned raises each need a check of their own, while floats and strings are copied
 * unchecked through tables of field pointers. Each reader stops at the end of the list or of the
 * known entries, whichever comes first.
 */
#include "game/persistence/GodRecord.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "game/persistence/EnumEntry.h"

namespace talvenor::game {

namespace {

// A planned raise is a number of points; a negative one would take points away on completion.
void ReadRaise(int32_t& field, int32_t stored, std::string_view where) {
    // Zero passes too: it is the ordinary value when nothing is planned. On refusal the field is
    // left alone, which means 0 only because ReadIntList cleared it beforehand.
    if (stored >= 0)
        field = stored;
    else
        engine::Log::Errorf("{} planned raise out of range: {}; raising nothing", where, stored);
}

}  // namespace

std::vector<int32_t> GodRecord::ToIntList() const {
    // The order is the stored format. An entry inserted in the middle would shift every later one
    // in existing saves, so a new value goes at the end, together with a larger kIntCount and a
    // new case in ReadIntList.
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
            regionAmount,
            enhanceCommandSpeed ? 1 : 0,
            enhancingTerrOfnAmount,
            enhancingChrnOfnAmount,
            enhancingIntAmount,
            enhancingSpeedAmount};
}

std::vector<float> GodRecord::ToFloatList() const {
    // The colour's alpha is not written, so after a read it is whatever the record held before.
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
    // Entry by entry: lists of 14, 15, 16, 23 and 24 entries come from earlier versions, and a
    // list of any other length is taken as far as it goes rather than read past its end.
    enhanceCommandSpeed = false;
    // Cleared before the loop, since a list of 24 entries never reaches cases 24 to 28 and a
    // refused entry assigns nothing.
    enhancingTerrOfnAmount = enhancingChrnOfnAmount = enhancingIntAmount = enhancingSpeedAmount = 0;
    // A list of 16 fills cases 0 to 15 and leaves everything from maxGold on as it was; a list of
    // 40 is cut to 29.
    const size_t n = std::min(list.size(), kIntCount);
    for (size_t i = 0; i < n; ++i) {
        const int32_t v = list[i];
        // The index becomes part of the text, so an error line points at the exact entry, such as
        // "entry 10" for the command in progress.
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
            // Index 23 has no case and falls to the default, so the numbering jumps from 22 to 24
            // here.
            case 24:
                // The test comes before the assignment so that a stored 2 is reported and leaves
                // the flag false, rather than counting as true.
                if (v == 0 || v == 1)
                    enhanceCommandSpeed = v == 1;
                else
                    engine::Log::Errorf("{} speed-up out of range: {}; not sped up", entry, v);
                break;
            case 25:
                ReadRaise(enhancingTerrOfnAmount, v, entry);
                break;
            case 26:
                ReadRaise(enhancingChrnOfnAmount, v, entry);
                break;
            case 27:
                ReadRaise(enhancingIntAmount, v, entry);
                break;
            case 28:
                ReadRaise(enhancingSpeedAmount, v, entry);
                break;
            default:  // the region amount is derived, and later entries are not ours
                break;
        }
    }
}

void GodRecord::ReadFloatList(const std::vector<float>& list) {
    // Same order as ToFloatList; the two have to change together. A list of 6 restores the timers
    // and amounts and leaves the colour untouched.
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
    // The position in this table is the position in ToStringList, so both must be kept in step.
    // Strings are taken as they are, empty ones included.
    std::string* const fields[] = {&label, &nameEnglish, &nameJapanese, &enhancingItemName};
    const size_t n = std::min(list.size(), std::size(fields));
    for (size_t i = 0; i < n; ++i) *fields[i] = list[i];
}

}  // namespace talvenor::game
