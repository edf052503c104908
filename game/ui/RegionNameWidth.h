#pragma once
#include <string>

namespace talvenor::game {

// The narrowest band a name fits in, on two lines at most: the longest word for a spaced
// language, half the characters for Japanese (which breaks anywhere).
float NeededNameWidth(const std::string& text, float fontSize);

}  // namespace talvenor::game
