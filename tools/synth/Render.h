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

// Samples at score.sampleRate.
std::vector<int16_t> RenderScore(const Score& score);
Levels MeasureLevels(const std::vector<int16_t>& samples, int rate = 44100);
// The signal through the ear's weighting of loudness meters (ITU-R BS.1770).
std::vector<double> KWeighted(const std::vector<double>& samples, int rate = 44100);
// The loudest 400 ms (or the whole of a shorter sound), in LUFS.
double MomentaryLoudnessMax(const std::vector<double>& samples, int rate = 44100);
double IntegratedLoudness(const std::vector<double>& samples, int rate = 44100);
// Half the sample rate: a windowed-sinc low pass below the new Nyquist frequency, then every
// second sample. With `wrap` the filter runs round the end into the start, so a loop still joins.
std::vector<double> HalveRate(const std::vector<double>& samples, bool wrap);

}  // namespace talvenor::tools
