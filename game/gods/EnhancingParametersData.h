#pragma once
#include <cstdint>

namespace talvenor::game {

// What a running parameter enhancement will add when it completes; the enhancement dialog fills
// it before the command starts.
struct EnhancingParametersData {
    int32_t goldToConsume = 0;
    int32_t enhStoneToConsume = 0;
    int32_t enhancingTerrOfnAmount = 0;
    int32_t enhancingChrnOfnAmount = 0;
    int32_t enhancingIntAmount = 0;
    int32_t enhancingSpeedAmount = 0;
};

}  // namespace talvenor::game
