#pragma once
#include <cstdint>

#include "game/world/Enums.h"

namespace talvenor::game {

// What a gain of experience or of a sword's proficiency comes to at a difficulty: a quarter less
// on EASY, a quarter more on HARD, truncated. Gods and swords grow by the one rule.
inline int32_t GainAtLevel(int32_t value, GAME_LEVEL level) {
    if (level == GAME_LEVEL::EASY) return static_cast<int32_t>(static_cast<float>(value) * 0.75f);
    if (level == GAME_LEVEL::HARD) return static_cast<int32_t>(static_cast<float>(value) * 1.25f);
    return value;
}

}  // namespace talvenor::game
