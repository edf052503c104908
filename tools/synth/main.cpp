// talvenor-synth: renders our text scores and effect recipes to WAV at build time.
//   talvenor-synth render IN.score|IN.sfx OUT.wav
//   talvenor-synth levels OUT.txt FILE.wav...     (peak and RMS of each file, for the asset report)
//   talvenor-synth check IN                         (beats per voice and section, total length)
//   talvenor-synth report OUT.txt (IN.score IN.wav)...  (bars, seconds, sections, loudness)
//   talvenor-synth list                            (instrument and drum names)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "tools/synth/Instruments.h"
#include "tools/synth/Render.h"
#include "tools/synth/Score.h"
#include "tools/synth/Wav.h"

namespace {

int Usage() {
    std::cerr << "usage: talvenor-synth render IN OUT.wav | levels OUT.txt FILE.wav... | check IN "
                 "| report OUT.txt (IN.score IN.wav)... | list\n";
    return 2;
}

std::string Row(const std::string& path, const talvenor::tools::Levels& l) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "%-28s %7.2f s  peak %6.1f dBFS  rms %6.1f dBFS  loudest-100ms %6.1f dBFS  "
                  "loudness %6.1f LUFS",
                  std::filesystem::path(path).filename().string().c_str(), l.seconds, l.peakDb,
                  l.rmsDb, l.shortTermDb, l.loudnessLufs);
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace talvenor::tools;
    if (argc < 2) return Usage();
    const std::string cmd = argv[1];
    try {
        if (cmd == "render" && argc == 4) {
            const Score score = ParseScore(argv[2]);
            const auto samples = RenderScore(score);
            WriteWav(argv[3], samples, score.sampleRate);
            return 0;
        }
        if (cmd == "levels" && argc >= 3) {
            std::ofstream out(argv[2]);
            for (int i = 3; i < argc; ++i) {
                int rate = 0;
                const auto samples = ReadWav(argv[i], &rate);
                out << Row(argv[i], MeasureLevels(samples, rate)) << "\n";
            }
            return out ? 0 : 1;
        }
        if (cmd == "report" && argc >= 5 && (argc - 3) % 2 == 0) {
            // How long each track plays before it repeats, what it is made of, and how loud it
            // is; the spread of loudness across the tracks closes the report.
            std::ofstream out(argv[2]);
            char line[256];
            std::snprintf(line, sizeof line, "%-16s %5s %8s %9s %9s %8s %10s\n", "track", "bars",
                          "seconds", "distinct", "sections", "written", "loudness");
            out << line;
            double lo = 1e9, hi = -1e9, sum = 0;
            int tracks = 0;
            for (int i = 3; i + 1 < argc; i += 2) {
                const Score score = ParseScore(argv[i]);
                const ScoreSummary s = Summarize(score);
                int rate = 0;
                const auto samples = ReadWav(argv[i + 1], &rate);
                const double lufs = MeasureLevels(samples, rate).loudnessLufs;
                lo = std::min(lo, lufs);
                hi = std::max(hi, lufs);
                sum += lufs;
                ++tracks;
                std::snprintf(line, sizeof line, "%-16s %5d %8.1f %9.1f %9d %8d %10.2f LUFS\n",
                              std::filesystem::path(argv[i]).stem().string().c_str(), s.bars,
                              s.seconds, s.distinctSeconds, s.sections, s.writtenSections, lufs);
                out << line;
            }
            const double mean = sum / tracks;
            std::snprintf(line, sizeof line,
                          "loudness: mean %.2f LUFS, lowest %+.2f LU, highest %+.2f LU from it\n",
                          mean, lo - mean, hi - mean);
            out << line;
            return out ? 0 : 1;
        }
        if (cmd == "check" && argc == 3) {
            // Beats written per voice and section: the quickest way to find a bar that is too long.
            const Score score = ParseScore(argv[2]);
            double total = 0;
            for (const auto& [name, section] : score.sections) {
                std::cout << "section " << name << ": " << SectionBeats(score, section)
                          << " beats;";
                for (const auto& [voice, end] : section.voiceEnd)
                    std::cout << " " << score.voices[voice].name << "=" << end;
                std::cout << "\n";
            }
            for (const auto& name : score.form)
                total += SectionBeats(score, score.sections.at(name));
            std::cout << "total " << total << " beats, " << total * 60.0 / score.tempo << " s\n";
            return 0;
        }
        if (cmd == "list") {
            std::cout << "instruments:";
            for (const auto& n : InstrumentNames()) std::cout << " " << n;
            std::cout << "\ndrums:";
            for (const auto& n : DrumNames()) std::cout << " " << n;
            std::cout << "\n";
            return 0;
        }
    } catch (const std::exception& e) {
        std::cerr << "talvenor-synth: " << e.what() << "\n";
        return 1;
    }
    return Usage();
}
