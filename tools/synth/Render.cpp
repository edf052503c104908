/*
 * Renders a parsed score into 16-bit mono samples and measures loudness. RenderScore mixes notes,
 * drums and effect layers into one buffer of doubles, adds the room, trims and fades or closes the
 * loop, halves the rate if asked, and then sets one gain for the whole result. The order matters:
 * voices and room work at kSampleRate, while the loudness meters must see the samples at the
 * score's own rate. The meters share one weighting filter, and MeasureLevels reports on finished
 * samples.
 */
#include "tools/synth/Render.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "tools/synth/Dsp.h"
#include "tools/synth/Instruments.h"

namespace talvenor::tools {
namespace {

// A mono room after Schroeder: four damped combs in parallel, two allpasses in series.
class Room {
  public:
    explicit Room(double size) {
        // Delay lengths in samples, 25 to 31 ms at 44100 Hz. They differ so that the echoes of the
        // combs do not fall together and ring at one pitch.
        const int combs[] = {1116, 1188, 1277, 1356};
        const int passes[] = {556, 441};
        for (int c : combs) comb_.push_back({std::vector<double>(c, 0.0), 0, 0.0});
        for (int a : passes) pass_.push_back({std::vector<double>(a, 0.0), 0, 0.0});
        // The clamp holds feedback between 0.70 and 0.97. Below 1 the echoes die away; size 0.5
        // gives 0.835.
        feedback_ = 0.70 + 0.27 * std::clamp(size, 0.0, 1.0);
    }
    double Run(double x) {
        double out = 0;
        for (auto& c : comb_) {
            // The oldest sample, written one full buffer length ago, has to be read before the new
            // one takes its place.
            const double y = c.buf[c.pos];
            // A low pass inside the loop, so high tones lose more on each trip and the tail gets
            // duller as it fades.
            c.state = y * (1 - kDamp) + c.state * kDamp;
            c.buf[c.pos] = x * 0.25 + c.state * feedback_;
            c.pos = (c.pos + 1) % c.buf.size();
            out += y;
        }
        for (auto& a : pass_) {
            // Mixing the delayed sample with the inverted input thickens the echoes while changing
            // the tone little.
            const double b = a.buf[a.pos];
            a.buf[a.pos] = out + b * 0.5;
            a.pos = (a.pos + 1) % a.buf.size();
            out = b - out;
        }
        // Returns the room sound alone; the caller adds it to the dry signal.
        return out;
    }

  private:
    struct Line {
        std::vector<double> buf;
        size_t pos;
        double state;
    };
    static constexpr double kDamp = 0.35;
    std::vector<Line> comb_, pass_;
    double feedback_;
};

double Param(const Layer& layer, const std::string& key, double fallback, const std::string& path) {
    const auto it = layer.params.find(key);
    if (it == layer.params.end()) return fallback;
    // stod reports text that is no number and values out of range with two exceptions that share
    // the base logic_error, so one handler gives both the file and line.
    try {
        return std::stod(it->second);
    } catch (const std::logic_error&) {
        throw std::runtime_error(path + ":" + std::to_string(layer.line) + ": '" + key +
                                 "' is not a number");
    }
}

std::string TextParam(const Layer& layer, const std::string& key, const std::string& fallback) {
    const auto it = layer.params.find(key);
    return it == layer.params.end() ? fallback : it->second;
}

// Adds a rendered note to the mix. For a loop, buf already has its final length and the note is
// folded into it; otherwise buf grows to fit.
void Mix(std::vector<double>& buf, const std::vector<float>& note, long start, bool wrap) {
    const long n = static_cast<long>(buf.size());
    if (wrap) {
        // A tail past the end continues at the start. The second modulo handles a start before
        // zero, which jitter can cause: with n = 100, start -3 lands on 97.
        for (size_t i = 0; i < note.size(); ++i)
            buf[((start + static_cast<long>(i)) % n + n) % n] += note[i];
        return;
    }
    // Without a loop, an early note is moved to the start as a whole, so its onset is not cut off.
    start = std::max(0L, start);
    if (static_cast<size_t>(start) + note.size() > buf.size()) buf.resize(start + note.size(), 0.0);
    for (size_t i = 0; i < note.size(); ++i) buf[start + i] += note[i];
}

// An effect layer: an oscillator or a noise band, gliding from f to f2, with its own envelope.
std::vector<float> RenderLayer(const Layer& layer, uint32_t seed, const std::string& path) {
    const double dur = Param(layer, "dur", 0.2, path);
    const double f0 = Param(layer, "f", 440, path);
    // Falls back to f0, which makes the glide ratio 1 and the pitch constant.
    const double f1 = Param(layer, "f2", f0, path);
    const double amp = Param(layer, "amp", 0.5, path);
    // The lower limits here and for release prevent a division by zero and the click of an instant
    // start or stop.
    const double attack = std::max(0.0005, Param(layer, "attack", 0.003, path));
    const double decay = Param(layer, "decay", 0, path);
    const double release = std::max(0.002, Param(layer, "release", 0.02, path));
    const double vibCents = Param(layer, "vib", 0, path);
    const double vibRate = Param(layer, "vibrate", 6, path);
    const double trem = Param(layer, "trem", 0, path);
    const double tremDepth = Param(layer, "tremdepth", 0.5, path);
    const double q = Param(layer, "q", 1.0, path);
    const std::string wave = TextParam(layer, "wave", "sine");
    const std::string filter = TextParam(layer, "filter", "bp");
    const size_t total = static_cast<size_t>(dur * kSampleRate);
    std::vector<float> out(total, 0.0f);
    Noise rng(seed);
    Biquad bq1, bq2;
    // Names other than lp and hp give a band pass.
    const auto kind = filter == "lp"   ? Biquad::Kind::LowPass
                      : filter == "hp" ? Biquad::Kind::HighPass
                                       : Biquad::Kind::BandPass;
    // A sine needs the first partial alone; the other waves use up to 24. The wave name is checked
    // for tone layers only, as noise does not use it.
    int harmonics = 1;
    if (wave == "saw" || wave == "square" || wave == "tri")
        harmonics = 24;
    else if (wave != "sine" && layer.type == "tone")
        throw std::runtime_error(path + ":" + std::to_string(layer.line) + ": unknown wave '" +
                                 wave + "'");
    double phase = 0;
    for (size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double frac = dur > 0 ? t / dur : 0;
        // Glides by equal ratios, so the pitch moves evenly in octaves: from 200 to 800 Hz it is
        // at 400 Hz halfway. f0 must not be zero.
        double f = f0 * std::pow(f1 / f0, frac);
        if (vibCents > 0) f *= std::pow(2.0, vibCents / 1200.0 * std::sin(2 * kPi * vibRate * t));
        double env = std::min(1.0, t / attack);
        if (decay > 0) env *= std::exp(-t / decay);
        if (t > dur - release) env *= std::max(0.0, (dur - t) / release);
        // Swings between 1 and 1 - tremDepth and starts at 1, so the tremolo does not weaken the
        // onset.
        if (trem > 0) env *= 1 - tremDepth * 0.5 * (1 - std::cos(2 * kPi * trem * t));
        double v = 0;
        if (layer.type == "noise") {
            // The filters follow the glide in steps of 16 samples, which saves most of the
            // coefficient work. The step at i = 0 sets them before their first use.
            if (i % 16 == 0) {
                bq1.Set(kind, f, q);
                bq2.Set(kind, f, q);
            }
            v = bq2.Run(bq1.Run(rng.Next())) * 1.5;
        } else {
            phase += 2 * kPi * f / kSampleRate;
            // Taking off whole turns keeps phase small and precise in a long layer.
            if (phase > 2 * kPi) phase -= 2 * kPi;
            // Computed anew per sample because the glide moves the limit: at 5000 Hz three
            // partials fit, since 19845 / 5000 is 3.97.
            const int maxK =
                std::max(1, std::min(harmonics, static_cast<int>(0.45 * kSampleRate / f)));
            const double s1 = std::sin(phase), c2 = 2 * std::cos(phase);
            double prev = 0, cur = s1;
            for (int k = 1; k <= maxK; ++k) {
                // Fourier sums: saw takes partials at 1/k, square the odd ones at 1/k, and tri the
                // odd ones at 1/k^2 with changing sign, 1, -1/9, 1/25.
                if (wave == "sine")
                    v += cur;
                else if (wave == "saw")
                    v += cur / k;
                else if (wave == "square" && k % 2 == 1)
                    v += cur / k;
                else if (wave == "tri" && k % 2 == 1)
                    v += ((k / 2) % 2 ? -1.0 : 1.0) * cur / (k * k);
                const double next = c2 * cur - prev;
                prev = cur;
                cur = next;
            }
        }
        out[i] = static_cast<float>(v * env * amp);
    }
    return out;
}

double RmsOf(const std::vector<double>& v, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += v[i] * v[i];
    return to > from ? std::sqrt(sum / (to - from)) : 0;
}

}  // namespace

std::vector<int16_t> RenderScore(const Score& score) {
    const double spb = 60.0 / score.tempo;
    double totalBeats = 0;
    for (const auto& name : score.form) totalBeats += SectionBeats(score, score.sections.at(name));
    const bool wrap = score.loop;
    // Rendered at the instruments' rate; a half-rate score is halved at the end, so its loop must
    // be a whole number of output samples.
    const bool halve = score.sampleRate == kSampleRate / 2;
    std::vector<double> buf;
    if (wrap) {
        // Rounds at the output rate and then doubles, so halving gives exactly this length. Eight
        // seconds at 22050 Hz are 176400 samples out, mixed in a buffer of 352800.
        const auto out = std::llround(totalBeats * spb * score.sampleRate);
        buf.assign(static_cast<size_t>(halve ? 2 * out : out), 0.0);
    }

    // Checked before rendering, so a wrong name is reported even for a voice without notes.
    for (const auto& voice : score.voices)
        if (voice.instrument != "drums" && !IsInstrument(voice.instrument))
            throw std::runtime_error(score.path + ": voice '" + voice.name +
                                     "' uses unknown instrument '" + voice.instrument + "'");

    // Each event takes two values in order, and the note seeds count up likewise. Adding an event
    // therefore changes the timing, velocity and noise of those after it.
    Noise jitter(score.seed);
    uint32_t seed = score.seed * 1000;
    double offset = 0;
    for (const auto& name : score.form) {
        const Section& section = score.sections.at(name);
        for (const NoteEvent& ev : section.events) {
            const VoiceSpec& voice = score.voices[ev.voice];
            // offset and beat are in beats, humanize in seconds; the jitter moves a note at most
            // humanize either way.
            const double when = (offset + ev.beat) * spb + voice.humanize * jitter.Next();
            const double velocity = ev.velocity * voice.volume * (1 + 0.06 * jitter.Next());
            const long start = std::lround(when * kSampleRate);
            ++seed;
            if (!ev.drum.empty()) {
                if (!IsDrum(ev.drum))
                    throw std::runtime_error(score.path + ":" + std::to_string(ev.line) +
                                             ": unknown drum '" + ev.drum + "'");
                Mix(buf, RenderDrum(ev.drum, velocity, seed), start, wrap);
                continue;
            }
            for (double f : ev.freqs) {
                NoteRequest req;
                req.freq = f;
                req.seconds = ev.beats * spb;
                // Divides a chord's power among its notes: each of three gets about 0.58 of the
                // velocity, so a chord is about as loud as one note.
                req.velocity = velocity / std::sqrt(static_cast<double>(ev.freqs.size()));
                req.slide = ev.slide;
                req.vibrato = ev.vibrato;
                req.seed = seed++;
                Mix(buf, RenderNote(voice.instrument, req), start, wrap);
            }
        }
        offset += SectionBeats(score, section);
    }
    for (const Layer& layer : score.layers) {
        // A layer's start is in seconds and does not follow the tempo.
        const long start = std::lround(Param(layer, "t", 0, score.path) * kSampleRate);
        Mix(buf, RenderLayer(layer, ++seed, score.path), start, wrap);
    }
    if (buf.empty()) throw std::runtime_error(score.path + ": nothing to render");

    // The room. A loop runs through it twice and keeps the second pass, so the tail of the end
    // rings into the start exactly as it would when the game plays the loop again.
    Room room(score.reverbSize);
    if (wrap) {
        // The first pass discards its output and just fills the delay lines; buf must stay dry
        // until the second pass.
        for (double v : buf) room.Run(v);
        for (double& v : buf) v += score.reverbMix * room.Run(v);
        // Removes a constant offset by subtracting one value from the whole loop, which leaves the
        // join as smooth as it was.
        double mean = 0;
        for (double v : buf) mean += v;
        mean /= buf.size();
        for (double& v : buf) v -= mean;
    } else {
        // Silence for the room to ring into, 1.8 s at size 1.
        buf.resize(buf.size() + static_cast<size_t>((0.3 + 1.5 * score.reverbSize) * kSampleRate),
                   0.0);
        double dc = 0;
        for (double& v : buf) {
            v += score.reverbMix * room.Run(v);
            // dc slowly follows the signal, with a corner near 15 Hz; subtracting it acts as a
            // gentle high pass.
            dc += (v - dc) * (2 * kPi * 15 / kSampleRate);
            v -= dc;
        }
        // An effect ends where it has fallen 54 dB below its peak, or at its written length with a
        // longer fade, so bell tails do not keep a short effect alive.
        double top = 0;
        for (double v : buf) top = std::max(top, std::fabs(v));
        size_t end = buf.size();
        while (end > 1 && std::fabs(buf[end - 1]) < top * 0.002) --end;
        size_t fadeOut = kSampleRate / 50;
        if (score.length > 0) {
            // A written length overrides the trimmed end: longer sound is cut, shorter sound is
            // padded with zeros.
            end = static_cast<size_t>(score.length * kSampleRate);
            // A fifth of the length, at most 0.25 s: a 0.5 s effect fades over 0.1 s.
            fadeOut = static_cast<size_t>(std::min(0.25, 0.2 * score.length) * kSampleRate);
        }
        // At least 64 samples, so the 32-sample fade-in stays inside the buffer; the fade-out is
        // held to a quarter for the same reason.
        buf.resize(std::max<size_t>(end, 64), 0.0);
        fadeOut = std::min(fadeOut, buf.size() / 4);
        const size_t fadeIn = 32;
        for (size_t i = 0; i < fadeOut; ++i) {
            const double x = static_cast<double>(i) / fadeOut;
            buf[buf.size() - 1 - i] *= x * x;
        }
        for (size_t i = 0; i < fadeIn; ++i) buf[i] *= static_cast<double>(i) / fadeIn;
    }

    // Has to come after the room, whose delays are tuned to the full rate, and before the meters,
    // which get score.sampleRate.
    if (halve) buf = HalveRate(buf, wrap);

    // Loudness: music by its integrated loudness (K-weighted and gated, as loudness meters read
    // a programme), so every track plays at one level; effects by their loudest 400 ms, so that a
    // soft low click and a bright chime set to the same level sound equally loud; plain RMS where
    // a score asks for neither. Never above the peak limit.
    double measured = RmsOf(buf, 0, buf.size());
    if (score.shortTermLoudness) measured = DbToGain(MomentaryLoudnessMax(buf, score.sampleRate));
    // Comes second, so it wins if a score sets both flags.
    if (score.integratedLoudness) measured = DbToGain(IntegratedLoudness(buf, score.sampleRate));
    double peak = 0;
    for (double v : buf) peak = std::max(peak, std::fabs(v));
    // The peak test is what catches silence for the loudness meters: their floor of -200 dB
    // becomes a tiny positive gain, not zero.
    if (measured <= 0 || peak <= 0) throw std::runtime_error(score.path + ": renders silence");
    // targetRmsDb is the target for whichever measure was chosen. With a target of -20 dB and a
    // measure of 0.05 the gain is 2; a peak of 0.9 under a -1 dB limit then lowers it to about
    // 0.99.
    double gain = DbToGain(score.targetRmsDb) / measured;
    gain = std::min(gain, DbToGain(score.peakLimitDb) / peak);
    std::vector<int16_t> out(buf.size());
    for (size_t i = 0; i < buf.size(); ++i)
        out[i] =
            static_cast<int16_t>(std::clamp(std::lround(buf[i] * gain * 32767.0), -32000L, 32000L));
    return out;
}

std::vector<double> HalveRate(const std::vector<double>& x, bool wrap) {
    // An odd count gives a middle tap, number 47, so the output is not shifted in time.
    constexpr int kTaps = 95;
    static const std::vector<double> h = [] {
        // Blackman-windowed sinc, cut off at 0.227 of the input rate (10 kHz at 44.1 kHz).
        std::vector<double> c(kTaps);
        const double fc = 0.227;
        double sum = 0;
        for (int i = 0; i < kTaps; ++i) {
            const double m = i - (kTaps - 1) / 2.0;
            // The middle tap takes the limit of the sinc, as the formula would divide zero by
            // zero.
            const double sinc = m == 0 ? 2 * fc : std::sin(2 * kPi * fc * m) / (kPi * m);
            const double w = 0.42 - 0.5 * std::cos(2 * kPi * i / (kTaps - 1)) +
                             0.08 * std::cos(4 * kPi * i / (kTaps - 1));
            c[i] = sinc * w;
            sum += c[i];
        }
        // A sum of 1 leaves the level of low tones unchanged.
        for (double& v : c) v /= sum;
        return c;
    }();
    const long n = static_cast<long>(x.size());
    std::vector<double> y(x.size() / 2);
    for (long o = 0; o < static_cast<long>(y.size()); ++o) {
        double acc = 0;
        for (int k = 0; k < kTaps; ++k) {
            long i = 2 * o + k - (kTaps - 1) / 2;
            // A loop reads across its join, so the filter sees the music as it repeats. Otherwise
            // samples beyond the ends count as zero.
            if (wrap)
                i = ((i % n) + n) % n;
            else if (i < 0 || i >= n)
                continue;
            acc += h[k] * x[i];
        }
        y[o] = acc;
    }
    return y;
}

std::vector<double> KWeighted(const std::vector<double>& x, int rate) {
    // The two filters of ITU-R BS.1770 (a high shelf for the head, a high pass), designed for
    // our sample rate.
    struct Biquad {
        // z1 and z2 are the filter's memory and start at zero. The order of the first five
        // matters, as the filters below are filled by position.
        double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
        double operator()(double in) {
            const double out = b0 * in + z1;
            z1 = b1 * in - a1 * out + z2;
            z2 = b2 * in - a2 * out;
            return out;
        }
    };
    const double fs = rate;
    // The tangent makes up for the frequency warping of the bilinear transform, so the corner
    // falls at the right place at any usual rate.
    double k = std::tan(kPi * 1681.974450955533 / fs);
    const double q1 = 0.7071752369554196, vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q1 + k * k;
    Biquad shelf{(vh + vb * k / q1 + k * k) / a0, 2 * (k * k - vh) / a0,
                 (vh - vb * k / q1 + k * k) / a0, 2 * (k * k - 1) / a0, (1 - k / q1 + k * k) / a0};
    k = std::tan(kPi * 38.13547087602444 / fs);
    const double q2 = 0.5003270373238773;
    a0 = 1 + k / q2 + k * k;
    // The numerator sums to zero, so a constant offset does not count as loudness.
    Biquad highPass{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q2 + k * k) / a0};
    std::vector<double> y(x.size());
    for (size_t i = 0; i < x.size(); ++i) y[i] = highPass(shelf(x[i]));
    return y;
}

namespace {
double LoudnessOf(double meanSquare) {
    return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -200;
}
}  // namespace

double MomentaryLoudnessMax(const std::vector<double>& x, int rate) {
    const std::vector<double> y = KWeighted(x, rate);
    // 400 ms windows move in steps of 100 ms. A shorter sound is measured as one window of its own
    // length, without added silence that would lower the result.
    const size_t win = std::min<size_t>(y.size(), rate * 4 / 10), hop = rate / 10;
    if (win == 0) return -200;
    double best = 0;
    for (size_t from = 0; from + win <= y.size(); from += hop) {
        double sum = 0;
        for (size_t i = from; i < from + win; ++i) sum += y[i] * y[i];
        // Compares mean squares and converts just the largest, since the logarithm keeps their
        // order.
        best = std::max(best, sum / double(win));
        if (from + win == y.size()) break;
    }
    return LoudnessOf(best);
}

double IntegratedLoudness(const std::vector<double>& x, int rate) {
    // 400 ms blocks overlapping by three quarters, gated at -70 LUFS, then 10 LU below the mean.
    const std::vector<double> y = KWeighted(x, rate);
    // A buffer shorter than 400 ms forms one block, and the lower limit of 1 keeps the loop moving
    // for tiny ones.
    const size_t win = std::min<size_t>(y.size(), rate * 4 / 10),
                 hop = std::max<size_t>(1, win / 4);
    std::vector<double> blocks;
    for (size_t from = 0; win > 0 && from + win <= y.size(); from += hop) {
        double sum = 0;
        for (size_t i = from; i < from + win; ++i) sum += y[i] * y[i];
        blocks.push_back(sum / double(win));
    }
    // Averages the power of blocks above the gate, not their decibels. If none passes it gives 0,
    // which becomes -200.
    auto meanAbove = [&](double gate) {
        double sum = 0;
        size_t n = 0;
        for (double b : blocks)
            if (LoudnessOf(b) > gate) sum += b, ++n;
        return n ? sum / double(n) : 0.0;
    };
    // A programme averaging -20 gets a gate at -30, so a pause at -40 is not counted. For very
    // quiet sound the -70 limit stays in force.
    const double relative = LoudnessOf(meanAbove(-70)) - 10;
    return LoudnessOf(meanAbove(std::max(-70.0, relative)));
}

Levels MeasureLevels(const std::vector<int16_t>& s, int rate) {
    Levels l;
    l.seconds = static_cast<double>(s.size()) / rate;
    double peak = 0, sum = 0, best = 0, win = 0;
    // A 100 ms window for the short-term level.
    const size_t w = rate / 10;
    for (size_t i = 0; i < s.size(); ++i) {
        const double v = s[i] / 32768.0;
        peak = std::max(peak, std::fabs(v));
        sum += v * v;
        win += v * v;
        // Drops the sample that leaves the window, so win stays a running sum without adding up
        // the window anew each time.
        if (i >= w) win -= (s[i - w] / 32768.0) * (s[i - w] / 32768.0);
        best = std::max(best, win);
    }
    l.peakDb = GainToDb(peak);
    l.rmsDb = GainToDb(s.empty() ? 0 : std::sqrt(sum / s.size()));
    // A sound shorter than the window is divided by its own length; the inner 1 avoids a division
    // by zero for empty input.
    l.shortTermDb =
        GainToDb(std::sqrt(std::max(0.0, best) / std::min(w, std::max<size_t>(1, s.size()))));
    std::vector<double> x(s.size());
    for (size_t i = 0; i < s.size(); ++i) x[i] = s[i] / 32768.0;
    l.loudnessLufs = IntegratedLoudness(x, rate);
    return l;
}

}  // namespace talvenor::tools
