// Turns a parsed score into 16-bit samples: notes, effect layers, room, loudness.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/synth/Score.h"

namespace talvenor::tools {

struct Levels {
    double seconds = 0;
    double peakDb = -200;
    double rmsDb = -200;
    double shortTermDb = -200;  // loudest 100 ms
};

std::vector<int16_t> RenderScore(const Score& score);
Levels MeasureLevels(const std::vector<int16_t>& samples);

}  // namespace talvenor::tools
