// 16-bit PCM WAV files, mono, 44.1 or 22.05 kHz.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace talvenor::tools {

void WriteWav(const std::string& path, const std::vector<int16_t>& samples, int rate = 44100);
// Reads a mono 16-bit file written by WriteWav, giving its rate in `rate`; throws with the file
// name on anything else.
std::vector<int16_t> ReadWav(const std::string& path, int* rate = nullptr);

}  // namespace talvenor::tools
