/*
 * Reads a line-based text score into a Score and works out the musical length of its sections.
 * ParseScore makes one pass over the file: settings go straight into the Score, note lines go
 * through ParseNotes into the section then open, and variants are built at once from a section
 * already read. Order therefore matters: a voice must stand before its notes, a base section
 * before its variant, and transpose and meter act on what is parsed after them. Events keep times
 * in beats and pitches in hertz, and refer to voices by index. Errors leave through Fail as
 * exceptions carrying path and line.
 */
#include "tools/synth/Score.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace talvenor::tools {
namespace {

// Since this never returns, callers can end a branch with it and need no fallback value, as
// voiceOf and the catch in ParseNumber do.
[[noreturn]] void Fail(const std::string& path, int line, const std::string& what) {
    throw std::runtime_error(path + ":" + std::to_string(line) + ": " + what);
}

std::vector<std::string> Split(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Accepts a plain number or a fraction, so a triplet length can be written exactly: "1/3" is split
// at the slash and divided, while "0.5" must be consumed to its last character.
double ParseNumber(const std::string& text, const std::string& path, int line) {
    const auto slash = text.find('/');
    try {
        size_t used = 0;
        if (slash != std::string::npos) {
            const double a = std::stod(text.substr(0, slash), &used);
            const double b = std::stod(text.substr(slash + 1));
            if (b == 0) Fail(path, line, "zero denominator in '" + text + "'");
            return a / b;
        }
        const double v = std::stod(text, &used);
        if (used != text.size()) Fail(path, line, "not a number: '" + text + "'");
        // std::stod reports unreadable and out-of-range text with two exceptions that both derive
        // from logic_error. Fail throws a runtime_error, so the more exact messages raised inside
        // the try pass through this handler unchanged.
        return v;
    } catch (const std::logic_error&) {
        Fail(path, line, "not a number: '" + text + "'");
    }
}

// Pitch names: letter, accidentals (# sharp, b flat, k a quarter tone flat, s a quarter tone
// sharp), octave.
double ParsePitch(const std::string& text, int octaveShift, int transpose, const std::string& path,
                  int line) {
    // Semitones above C, because the octave number changes at C and not at A.
    static const int kLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.empty()) Fail(path, line, "empty pitch");
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (c < 'A' || c > 'G') Fail(path, line, "unknown pitch '" + text + "'");
    double semis = kLetter[c - 'A'];
    size_t i = 1;
    for (; i < text.size(); ++i) {
        if (text[i] == '#')
            semis += 1;
        else if (text[i] == 'b')
            semis -= 1;
        else if (text[i] == 'k')
            semis -= 0.5;
        else if (text[i] == 's')
            semis += 0.5;
        else
            break;
    }
    // Whatever stopped the accidental loop has to be a digit, so a missing octave and an unknown
    // accidental both end here.
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
        Fail(path, line, "pitch without octave: '" + text + "'");
    const int octave = std::stoi(text.substr(i)) + octaveShift;
    // Octave 4 starts at 60 and A4 is 69, the 440 Hz reference. "Bb3" gives 11 - 1 = 10, then 12 *
    // 4 + 10 = 58, which is 11 semitones below A4 or about 233.1 Hz. Quarter tones stay as halves,
    // so this must remain a double.
    const double midi = 12.0 * (octave + 1) + semis + transpose;
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// The index returned is what NoteEvent::voice and the voiceEnd and voiceDuration maps store.
// Voices are only appended during parsing, which keeps earlier indices valid.
int FindVoice(const Score& s, const std::string& name) {
    for (size_t i = 0; i < s.voices.size(); ++i)
        if (s.voices[i].name == name) return static_cast<int>(i);
    return -1;
}

// A section made from another by a list of operations, so that a track can return to its
// material changed (another key, another instrument, reversed, at half speed) rather than
// repeat it.
void BuildVariant(Score& score, const std::string& name, const std::string& base,
                  const std::vector<std::string>& ops, const std::string& path, int line) {
    if (!score.sections.count(base)) Fail(path, line, "variant of unknown section '" + base + "'");
    if (score.sections.count(name)) Fail(path, line, "section '" + name + "' defined twice");
    // A full copy, so the operations never touch the base. They run from left to right, each on
    // the result of the one before.
    Section s = score.sections.at(base);
    s.variantOf = base;
    auto voiceOf = [&](const std::string& v) {
        const int i = FindVoice(score, v);
        if (i < 0) Fail(path, line, "unknown voice '" + v + "'");
        return i;
    };
    auto pair = [&](const std::string& value) {
        const auto colon = value.find(':');
        if (colon == std::string::npos)
            Fail(path, line, "expected VOICE:VALUE, got '" + value + "'");
        return std::make_pair(value.substr(0, colon), value.substr(colon + 1));
    };
    auto isDrums = [&](int v) { return score.voices[v].instrument == "drums"; };
    // The length in whole bars, not just to the last note; "retro" mirrors note positions within
    // it.
    const double length = SectionBeats(score, s);
    for (const std::string& op : ops) {
        // An operation without '=' keeps its whole text as the key and gets an empty value, which
        // is how "augment" is written.
        const auto eq = op.find('=');
        const std::string key = op.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : op.substr(eq + 1);
        if (key == "transpose") {
            // Twelve semitones double the frequency, so transpose=12 gives a factor of 2 and
            // transpose=-12 one of 0.5. Drum strokes have no frequencies and pass through
            // unchanged.
            const double k = std::pow(2.0, ParseNumber(value, path, line) / 12.0);
            for (auto& ev : s.events)
                for (double& f : ev.freqs) f *= k;
        } else if (key == "octave") {
            const auto [v, n] = pair(value);
            const int voice = voiceOf(v);
            const double k = std::pow(2.0, ParseNumber(n, path, line));
            for (auto& ev : s.events)
                if (ev.voice == voice)
                    for (double& f : ev.freqs) f *= k;
        } else if (key == "move" || key == "copy") {
            const auto [a, b] = pair(value);
            const int from = voiceOf(a), to = voiceOf(b);
            // A drum event carries a stroke name and no frequencies, a pitched one the reverse, so
            // an event moved across would have nothing its new voice could use.
            if (isDrums(from) != isDrums(to))
                Fail(path, line, "'" + op + "' mixes a drum voice and a pitched one");
            // Copies are gathered apart because appending to s.events inside the loop could
            // reallocate it and invalidate the iteration.
            std::vector<NoteEvent> added;
            for (auto& ev : s.events) {
                if (ev.voice != from) continue;
                if (key == "move") {
                    ev.voice = to;
                } else {
                    added.push_back(ev);
                    added.back().voice = to;
                }
            }
            s.events.insert(s.events.end(), added.begin(), added.end());
            // The target voice now reaches at least as far as the source. The source keeps its own
            // end after a move, and a muted voice does too, so neither operation shortens the
            // section.
            s.voiceEnd[to] = std::max(s.voiceEnd[to], s.voiceEnd[from]);
        } else if (key == "mute") {
            const int voice = voiceOf(value);
            std::erase_if(s.events, [voice](const NoteEvent& ev) { return ev.voice == voice; });
        } else if (key == "retro") {
            // The voice's line backwards: the same notes of the same mode, a new tune.
            const int voice = voiceOf(value);
            // The old end of a note becomes its new start: in a section of 8 beats, a note at beat
            // 1 lasting 2 moves to 8 - 1 - 2 = 5. The max holds the start at zero or later.
            for (auto& ev : s.events)
                if (ev.voice == voice) ev.beat = std::max(0.0, length - ev.beat - ev.beats);
        } else if (key == "augment") {
            // Starts, durations and voice ends must double together, or the notes would no longer
            // fit the section length derived from voiceEnd.
            for (auto& ev : s.events) ev.beat *= 2, ev.beats *= 2;
            for (auto& [v, end] : s.voiceEnd) end *= 2;
        } else if (key == "vel") {
            const auto [v, x] = pair(value);
            const int voice = voiceOf(v);
            const double k = ParseNumber(x, path, line);
            // Scaling keeps accents in proportion: with a factor of 0.5, a note at 1.0 becomes 0.5
            // and one at 0.8 becomes 0.4.
            for (auto& ev : s.events)
                if (ev.voice == voice) ev.velocity *= k;
        } else {
            Fail(path, line, "unknown variant operation '" + op + "'");
        }
    }
    score.sections[name] = std::move(s);
}

// Appends one line of notes to a voice. Position and duration are taken from the section and
// written back at the end, so a voice's part can span several lines, interleaved with other
// voices. From an empty voice, "C4:1/2 D4 E4:2" places notes at beats 0, 0.5 and 1 and leaves the
// end at 3 and the duration at 2.
void ParseNotes(Score& score, Section& section, int voice, const std::vector<std::string>& tokens,
                size_t first, const std::string& path, int line) {
    const VoiceSpec& spec = score.voices[voice];
    const bool drums = spec.instrument == "drums";
    double beat = section.voiceEnd[voice];
    // The count test matters: indexing a missing entry would create a duration of 0 instead of the
    // one-beat default.
    double duration = section.voiceDuration.count(voice) ? section.voiceDuration[voice] : 1.0;
    for (size_t t = first; t < tokens.size(); ++t) {
        std::string tok = tokens[t];
        if (tok == "|") continue;
        // Marks may stand after the pitch or after the duration: "A5~:4" and "A5:4~" are the same.
        std::string marks;
        while (!tok.empty() && std::string("!?~>").find(tok.back()) != std::string::npos) {
            marks += tok.back();
            tok.pop_back();
        }
        const auto colon = tok.find(':');
        if (colon != std::string::npos) {
            duration = ParseNumber(tok.substr(colon + 1), path, line);
            if (duration <= 0) Fail(path, line, "duration must be positive in '" + tok + "'");
            tok = tok.substr(0, colon);
        }
        NoteEvent ev;
        ev.voice = voice;
        ev.beat = beat;
        ev.beats = duration;
        ev.line = line;
        // The first pass took the marks at the end of the token; with the duration cut off, those
        // written directly after the pitch are now at the end.
        while (!tok.empty() && std::string("!?~>").find(tok.back()) != std::string::npos) {
            marks += tok.back();
            tok.pop_back();
        }
        // Marks were collected from back to front, so if '!' and '?' stand side by side, the left
        // one is applied last and sets the velocity.
        for (const char m : marks) {
            if (m == '!') ev.velocity = 1.0;
            if (m == '?') ev.velocity = 0.5;
            if (m == '~') ev.vibrato = true;
            if (m == '>') ev.slide = true;
        }
        beat += duration;
        // The position has already advanced, so a rest takes its time without an event. Its
        // duration also carries on: after "r:2" a bare "C4" lasts two beats.
        if (tok == "r" || tok == "-") continue;
        if (drums) {
            ev.drum = tok;
        } else {
            // Pitches joined by '+' form one event with several frequencies, so the chord shares
            // its start, length and marks.
            std::istringstream parts(tok);
            for (std::string p; std::getline(parts, p, '+');)
                ev.freqs.push_back(ParsePitch(p, spec.octave, score.transpose, path, line));
        }
        section.events.push_back(ev);
    }
    section.voiceEnd[voice] = beat;
    section.voiceDuration[voice] = duration;
}

}  // namespace

// Repeats count towards the playing time but only once towards the distinct time. For the form A B
// A with 16 beats each, at meter 4 and tempo 120, that is 12 bars, 24 seconds, 16 distinct seconds
// and 2 sections. Each name in the form must exist, which ParseScore checks; otherwise at()
// throws.
ScoreSummary Summarize(const Score& score) {
    ScoreSummary s;
    std::set<std::string> seen;
    double beats = 0, distinct = 0;
    for (const auto& name : score.form) {
        const Section& section = score.sections.at(name);
        const double b = SectionBeats(score, section);
        beats += b;
        if (!seen.insert(name).second) continue;
        distinct += b;
        ++s.sections;
        if (section.variantOf.empty()) ++s.writtenSections;
    }
    s.bars = static_cast<int>(std::lround(beats / score.meter));
    s.seconds = beats * 60.0 / score.tempo;
    s.distinctSeconds = distinct * 60.0 / score.tempo;
    return s;
}

double SectionBeats(const Score& score, const Section& section) {
    double beats = 0;
    for (const auto& [voice, end] : section.voiceEnd) beats = std::max(beats, end);
    // The longest voice rounded up to a full bar: at meter 4, 13 beats become 16. The small
    // subtraction stops rounding error in summed fractions, such as thirds, from adding an extra
    // bar. A section without notes has length zero.
    return std::ceil(beats / score.meter - 1e-9) * score.meter;
}

Score ParseScore(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot open");
    Score score;
    score.path = path;
    // Points into score.sections, whose map nodes stay in place as more sections are added. It is
    // null until the first "section" and again after a "variant".
    Section* section = nullptr;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        // A comment starts with '#' at the start of a line or after a blank; F#4 is a pitch.
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '#' &&
                (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])))) {
                text.resize(i);
                break;
            }
        }
        const auto words = Split(text);
        if (words.empty()) continue;
        const std::string& key = words[0];
        // Counts the values after the keyword, so after need(n) the words up to index n can be
        // read.
        auto need = [&](size_t n) {
            if (words.size() < n + 1)
                Fail(path, line, "'" + key + "' needs " + std::to_string(n) + " value(s)");
        };
        if (key == "tempo") {
            need(1);
            score.tempo = ParseNumber(words[1], path, line);
            if (score.tempo <= 0) Fail(path, line, "tempo must be positive");
        } else if (key == "meter") {
            need(1);
            score.meter = static_cast<int>(ParseNumber(words[1], path, line));
            if (score.meter <= 0) Fail(path, line, "meter must be positive");
        } else if (key == "loop") {
            need(1);
            score.loop = words[1] == "on";
        } else if (key == "length") {
            need(1);
            score.length = ParseNumber(words[1], path, line);
        } else if (key == "loudness") {
            need(1);
            score.targetRmsDb = ParseNumber(words[1], path, line);
            // Both flags are set anew each time, so a later "loudness" replaces an earlier one
            // completely. Without a third word both are false.
            score.shortTermLoudness = words.size() > 2 && words[2] == "short";
            score.integratedLoudness = words.size() > 2 && words[2] == "lufs";
            if (words.size() > 2 && !score.shortTermLoudness && !score.integratedLoudness)
                Fail(path, line, "loudness is measured 'short' or 'lufs', not '" + words[2] + "'");
        } else if (key == "rate") {
            need(1);
            score.sampleRate = static_cast<int>(ParseNumber(words[1], path, line));
            if (score.sampleRate != 44100 && score.sampleRate != 22050)
                Fail(path, line, "rate must be 44100 or 22050");
        } else if (key == "peak") {
            need(1);
            score.peakLimitDb = ParseNumber(words[1], path, line);
        } else if (key == "reverb") {
            need(2);
            score.reverbMix = ParseNumber(words[1], path, line);
            score.reverbSize = ParseNumber(words[2], path, line);
        } else if (key == "transpose") {
            need(1);
            score.transpose = static_cast<int>(ParseNumber(words[1], path, line));
        } else if (key == "seed") {
            need(1);
            score.seed = static_cast<unsigned>(ParseNumber(words[1], path, line));
        } else if (key == "voice") {
            need(2);
            if (FindVoice(score, words[1]) >= 0)
                Fail(path, line, "voice '" + words[1] + "' defined twice");
            VoiceSpec v;
            v.name = words[1];
            v.instrument = words[2];
            for (size_t i = 3; i < words.size(); ++i) {
                const auto eq = words[i].find('=');
                if (eq == std::string::npos)
                    Fail(path, line, "expected key=value, got '" + words[i] + "'");
                const std::string k = words[i].substr(0, eq);
                const double val = ParseNumber(words[i].substr(eq + 1), path, line);
                if (k == "vol")
                    v.volume = val;
                else if (k == "oct")
                    v.octave = static_cast<int>(val);
                else if (k == "human")
                    v.humanize = val;
                else
                    Fail(path, line, "unknown voice setting '" + k + "'");
            }
            score.voices.push_back(v);
        } else if (key == "section") {
            need(1);
            if (score.sections.count(words[1]))
                Fail(path, line, "section '" + words[1] + "' defined twice");
            section = &score.sections[words[1]];
        } else if (key == "variant") {
            need(2);
            // need(2) guarantees three words, so this range is valid; with no operations it is
            // empty and the variant is a plain copy.
            BuildVariant(score, words[1], words[2], {words.begin() + 3, words.end()}, path, line);
            // Closes the open section, so notes after a variant are rejected until a new "section"
            // begins.
            section = nullptr;
        } else if (key == "form") {
            need(1);
            // Several "form" statements add up to one running order.
            score.form.insert(score.form.end(), words.begin() + 1, words.end());
        } else if (key == "layer") {
            need(1);
            Layer layer;
            layer.type = words[1];
            layer.line = line;
            if (layer.type != "tone" && layer.type != "noise")
                Fail(path, line, "unknown layer type '" + layer.type + "'");
            for (size_t i = 2; i < words.size(); ++i) {
                const auto eq = words[i].find('=');
                if (eq == std::string::npos)
                    Fail(path, line, "expected key=value, got '" + words[i] + "'");
                // Values stay as text here, unlike voice settings, and a repeated key keeps its
                // last value.
                layer.params[words[i].substr(0, eq)] = words[i].substr(eq + 1);
            }
            score.layers.push_back(layer);
        } else if (key.back() == ':') {
            // Keywords are matched with no colon, so a voice may even be called "tempo": its notes
            // start with "tempo:".
            const std::string name = key.substr(0, key.size() - 1);
            const int voice = FindVoice(score, name);
            if (voice < 0) Fail(path, line, "unknown voice '" + name + "'");
            if (!section) Fail(path, line, "notes before any 'section'");
            ParseNotes(score, *section, voice, words, 1, path, line);
        } else {
            Fail(path, line, "unknown statement '" + key + "'");
        }
    }
    // Checked only after the whole file is read, so a form may name sections defined further down.
    for (const auto& name : score.form)
        if (!score.sections.count(name))
            Fail(path, line, "form names unknown section '" + name + "'");
    // A lone section needs no form. A score made only of layers keeps an empty form, which is
    // accepted unless it loops.
    if (score.form.empty() && score.sections.size() == 1)
        score.form.push_back(score.sections.begin()->first);
    if (score.form.empty() && !score.sections.empty())
        Fail(path, line, "several sections but no 'form'");
    if (score.loop && score.form.empty()) Fail(path, line, "a looping score needs notes");
    return score;
}

}  // namespace talvenor::tools
