#pragma once
// Display texts that belong to enumeration values. Each takes the language flag and answers the
// Japanese text when it is set, else the English one. They are free functions so that the game
// controller, the god texts and the tools can share them without a scene.

#include <cstdint>
#include <string>

#include "game/world/Enums.h"

namespace talvenor::game {

// A name part of a column; values above the last member give "エラー" / "ERROR".
std::string GetRegionNameString(REGION region, bool inJapanese);

// A column's display name joined from its large, middle and small parts; absent parts (NONE)
// are left out together with their separators.
std::string GetRegionNameString(REGION regionL, REGION regionM, REGION regionS, bool inJapanese);

// Title name; NONE and any value outside the seven titles give "Not Found".
std::string GetTitleString(GOD_TITLE title, bool inJapanese);

// Difficulty name. NONE stands for currentLevel; an unknown level gives "???".
std::string GetGameLevelText(GAME_LEVEL level, GAME_LEVEL currentLevel, bool inJapanese);

// Name of one of the four enhancement commands; any other command gives "NONE".
std::string GetEnhanceCommandString(COMMAND command, bool inJapanese);

// "紀元前300年" / "300 B.C.", "西暦57年" / "57 A.D.", "0年" / "0".
std::string GetYearString(int32_t year, bool inJapanese);

// "紀元前5世紀" / "5th century BC "; every English century text ends with a blank.
std::string GetCenturyString(int32_t year, bool inJapanese);

// The label of a god on the god choice box; "???" for the slots without a label of their own.
std::string GetGodLabelString(GOD god, bool inJapanese);

// The new-game card of a god in the god chooser: its difficulty in stars, a line break and its
// home area ("★★\nItaly"); "???\n???" for the created-god slots.
std::string GetNewGameText(GOD god, bool inJapanese);

}  // namespace talvenor::game
