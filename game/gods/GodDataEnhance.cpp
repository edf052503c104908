#include <algorithm>

#include "game/gods/GodData.h"
#include "game/world/ItemData.h"

namespace talvenor::game {

namespace {

// The enhancement clock runs on the same 2000 / (speed + intellect) scale as every command, nine
// times faster with the speed-up.
double EnhanceBaseSecs(const GodData& gd) {
    const int32_t s = gd.speed + gd.bonusSpeed + gd.intellect + gd.bonusIntellect;
    double base = 200.0 / static_cast<double>(std::max(s, 1)) * 10.0;
    if (gd.enhanceCommandSpeed) base /= 9.0;
    return base;
}

}  // namespace

void GodData::EnhanceAbilityParameters() {
    const EnhancingParametersData& e = enhancingParametersData;
    // Real division on purpose: 300 gold must take 1.4 times the base, not 0.8 times.
    const double secs =
        EnhanceBaseSecs(*this) * (static_cast<double>(e.goldToConsume) / 500.0 + 0.8);
    secsLeftUntilNextCommand = totalSecsPerCommand = static_cast<float>(secs);
    totalSecsPassedInCommand = 0;
    totalParameterIncreaseAmountPerCommand = 0;
    AddGold(-e.goldToConsume);
    enhancementStoneAmount =
        std::min(enhancementStoneAmount - e.enhStoneToConsume, maxEnhancementStoneAmount);
    commandInProgress = COMMAND::ENH_PARAMETER;
}

void GodData::EnhanceWeapon(COMMAND c, ItemData* id, int32_t gold_amount) {
    const double secs = (static_cast<double>(gold_amount) / 1000.0 + 1.0) * EnhanceBaseSecs(*this);
    secsLeftUntilNextCommand = totalSecsPerCommand = static_cast<float>(secs);
    totalSecsPassedInCommand = 0;
    totalParameterIncreaseAmountPerCommand = 1;
    AddGold(-gold_amount);
    enhancingItemData = id;
    commandInProgress = c;
    enhancementStoneAmount = std::min(enhancementStoneAmount - 1, maxEnhancementStoneAmount);
}

}  // namespace talvenor::game
