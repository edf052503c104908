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
    double shortTermDb = -200;   // loudest 100 ms
    double loudnessLufs = -200;  // integrated, K-weighted and gated
};

std::vector<int16_t> RenderScore(const Score& score);
Levels MeasureLevels(const std::vector<int16_t>& samples);
// The signal through the ear's weighting of loudness meters (ITU-R BS.1770).
std::vector<double> KWeighted(const std::vector<double>& samples);
// The loudest 400 ms (or the whole of a shorter sound), in LUFS.
double MomentaryLoudnessMax(const std::vector<double>& samples);
double IntegratedLoudness(const std::vector<double>& samples);

}  // namespace talvenor::tools
