// The instrument and drum voices of the synthesizer, each named in scores by its name here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace talvenor::tools {

struct NoteRequest {
    double freq = 440;
    double seconds = 0.5;  // written length; plucked strings may ring past it
    double velocity = 0.8;
    bool slide = false;
    bool vibrato = false;
    uint32_t seed = 1;
};

bool IsInstrument(const std::string& name);
bool IsDrum(const std::string& name);
std::vector<std::string> InstrumentNames();
std::vector<std::string> DrumNames();

// Samples from the note's onset, release included.
std::vector<float> RenderNote(const std::string& instrument, const NoteRequest& note);
std::vector<float> RenderDrum(const std::string& drum, double velocity, uint32_t seed);

}  // namespace talvenor::tools
