// 16-bit PCM WAV files, mono, 44.1 kHz.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace talvenor::tools {

void WriteWav(const std::string& path, const std::vector<int16_t>& samples);
// Reads a mono 16-bit file written by WriteWav; throws with the file name on anything else.
std::vector<int16_t> ReadWav(const std::string& path);

}  // namespace talvenor::tools
