#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Types.h"
#include "game/world/Enums.h"

namespace talvenor::game {

// The saved part of one god, detached from any scene: what its three stored lists hold. Readers
// start from the running god's values and take only the entries a list actually has, so a list
// written by an older, shorter format keeps the rest as it was.
struct GodRecord {
    REGION_ID originRegionID = REGION_ID::NONE;
    BGM mainBGM = BGM::NONE;
    int32_t heart = 0;
    int32_t gold = 0;
    int32_t economy = 0;
    int32_t territorialBattleOffense = 0;
    int32_t chronicalBattleOffense = 0;
    int32_t intellect = 0;
    int32_t speed = 0;
    int32_t enhancementStoneAmount = 0;
    COMMAND commandInProgress = COMMAND::NONE;
    COMMAND previousCIP = COMMAND::NONE;
    int32_t initialCommandParameterAmount = 0;
    int32_t goldToConsumeInThisCommand = 0;
    int32_t fromYear = 0;
    GOD imageGod = GOD::NONE;
    int32_t maxGold = 0;
    int32_t maxHeart = 0;
    int32_t maxTerritorialBattleOffense = 0;
    int32_t maxChronicalBattleOffense = 0;
    int32_t maxIntellect = 0;
    int32_t maxSpeed = 0;
    int32_t experience = 0;
    int32_t regionAmount = 0;
    bool enhanceCommandSpeed = false;
    // What a parameter enhancement under way adds when it completes.
    int32_t enhancingTerrOfnAmount = 0;
    int32_t enhancingChrnOfnAmount = 0;
    int32_t enhancingIntAmount = 0;
    int32_t enhancingSpeedAmount = 0;

    float secPassedFromLastIncome = 0;
    float totalIncreasedParameterAmount = 0;
    float totalSecsPassedInCommand = 0;
    float secsLeftUntilNextCommand = 0;
    float totalParameterIncreaseAmountPerCommand = 0;
    float totalSecsPerCommand = 0;
    engine::Color color{1, 1, 1, 1};

    std::string label;
    std::string nameEnglish;
    std::string nameJapanese;
    std::string enhancingItemName;

    static constexpr size_t kIntCount = 29;
    static constexpr size_t kFloatCount = 9;
    static constexpr size_t kStringCount = 4;
    // The region amount is derived from the territory, so it is written for the choosers but
    // never read back.
    static constexpr size_t kRegionAmountIndex = 23;
    // The entries from here on (the speed-up and the planned raise) were added after lists of 24.
    static constexpr size_t kSpeedUpIndex = 24;
    // Whether a list of this length was written before the speed-up entry existed. Such a save
    // cleared the player's previous command on load rather than storing it settled.
    static bool WrittenBeforeSpeedUp(size_t length) { return length <= kSpeedUpIndex; }

    std::vector<int32_t> ToIntList() const;
    std::vector<float> ToFloatList() const;
    std::vector<std::string> ToStringList() const;

    // `where` names the list in error lines. An enumeration entry outside its type is ignored
    // with an "[ERROR] " line; the entry keeps its running value. The entries from kSpeedUpIndex
    // on never keep a running value: they belong to whatever game ran before the load, so a
    // list without them, or an entry out of range (a flag other than 0 or 1, a negative raise),
    // gives their defaults, false and 0.
    void ReadIntList(const std::vector<int32_t>& list, std::string_view where);
    void ReadFloatList(const std::vector<float>& list);
    void ReadStringList(const std::vector<std::string>& list);
};

}  // namespace talvenor::game
