// The text form of our music scores and sound-effect recipes (see docs/content.md, "Art and
// sound").
#pragma once

#include <map>
#include <string>
#include <vector>

namespace talvenor::tools {

struct VoiceSpec {
    std::string name;
    std::string instrument;
    double volume = 0.5;
    int octave = 0;       // octaves added to every written pitch
    double humanize = 0;  // seconds of deterministic timing jitter
};

// One written note (or chord, or drum stroke) of a voice, in beats from the start of its section.
struct NoteEvent {
    int voice = 0;
    double beat = 0;
    double beats = 1;
    std::vector<double> freqs;  // empty for a drum stroke
    std::string drum;
    double velocity = 0.8;
    bool slide = false;    // '>' glide up into the note
    bool vibrato = false;  // '~' deep vibrato
    int line = 0;
};

struct Section {
    std::vector<NoteEvent> events;
    std::string variantOf;                // the section it was made from, empty for a written one
    std::map<int, double> voiceEnd;       // beats written per voice so far
    std::map<int, double> voiceDuration;  // the last written duration carries on to the next line
};

// A synthesized layer of an effect recipe, placed in seconds.
struct Layer {
    std::string type;  // "tone" or "noise"
    std::map<std::string, std::string> params;
    int line = 0;
};

struct Score {
    std::string path;
    double tempo = 120;
    int meter = 4;
    bool loop = false;
    double length = -1;               // seconds; effects only, -1 means "as long as the content"
    double targetRmsDb = -20;         // loudness goal
    bool shortTermLoudness = false;   // effects are judged by their loudest 400 ms
    bool integratedLoudness = false;  // music: by its integrated (gated) loudness, in LUFS
    int sampleRate = 44100;           // 44100, or 22050 for music that must stay small
    double peakLimitDb = -1;
    double reverbMix = 0.12;
    double reverbSize = 0.5;
    int transpose = 0;
    unsigned seed = 1;
    std::vector<VoiceSpec> voices;
    std::map<std::string, Section> sections;
    std::vector<std::string> form;
    std::vector<Layer> layers;
};

// Reads a score; throws std::runtime_error naming the file, line and problem.
Score ParseScore(const std::string& path);

double SectionBeats(const Score& score, const Section& section);

// What a score plays, for the music report: its length and how much of it is distinct.
struct ScoreSummary {
    int bars = 0;
    double seconds = 0;
    int sections = 0;            // different sections in the form
    int writtenSections = 0;     // of which written out (the others are variants)
    double distinctSeconds = 0;  // the form without its repeats
};
ScoreSummary Summarize(const Score& score);

}  // namespace talvenor::tools
