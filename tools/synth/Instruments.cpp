/*
 * Turns a named voice and a note, or a named drum and a velocity, into mono float samples at
 * kSampleRate. Pitched voices are looked up in a table of settings and summed from harmonics, one
 * pass per detuned copy into a shared buffer; bell and chime take a separate path with inharmonic
 * partials. Drums are small functions that add sweeps and noise bursts to a buffer of fixed
 * length. Both tables are built on first use and stay constant, and noise is seeded by the caller,
 * so equal arguments give equal samples.
 */
#include "tools/synth/Instruments.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "tools/synth/Dsp.h"

namespace talvenor::tools {
namespace {

// One additive model covers every pitched voice: harmonic partials shaped by a spectral tilt and
// up to two formants, with either a plucked decay (higher partials fade faster) or a sustained
// envelope.
struct Timbre {
    // An upper limit; AddCopy uses fewer partials for high notes.
    int harmonics = 12;
    double tilt = 1.5;
    double evenGain = 1.0;
    // A formant is active when its frequency is above zero. It sits at a fixed place in Hz, so it
    // lifts different partials as the note moves.
    double f1 = 0, f1gain = 0, f1width = 400;
    double f2 = 0, f2gain = 0, f2width = 400;
    bool plucked = false;
    double decay = 1.0;   // plucked: time constant of the fundamental
    double hdecay = 0.2;  // plucked: each partial decays this much faster than the one below
    // Time constants and times are in seconds. Plucked voices use release from this line but have
    // a fixed 3 ms onset and ignore the other three.
    double attack = 0.01, decayTime = 0.2, sustain = 1.0, release = 0.15;
    double vibRate = 5, vibCents = 0, vibDelay = 0.25;
    double breath = 0, pluckNoise = 0;
    // Must be at least 1, since RenderNote renders this many copies and divides by the square root
    // of the count.
    int chorus = 1;
    double detuneCents = 0;
    // A slid note starts slideCents below its pitch and rises to it with time constant slideTime.
    double slideCents = 200, slideTime = 0.12;
    double buzz = 0;       // a formant rising through the ring: the shimmer of a sitar's bridge
    double brass = 0;      // upper partials open up with loudness
    double pitchDrop = 0;  // cents the pitch settles from at the attack
    double gain = 1;
};

// Built once, on the first call. Many voices start as a copy of an earlier one, so statement order
// matters: a changed lute value also reaches oud, harp, guzheng and whatever is copied from them,
// unless they set that field themselves.
const std::map<std::string, Timbre>& Timbres() {
    static const std::map<std::string, Timbre> table = [] {
        std::map<std::string, Timbre> t;
        Timbre lute;
        lute.plucked = true;
        lute.harmonics = 16;
        lute.tilt = 1.25;
        lute.decay = 0.8;
        lute.hdecay = 0.22;
        lute.release = 0.25;
        lute.pluckNoise = 0.06;
        lute.f1 = 1100;
        lute.f1gain = 1.2;
        lute.f1width = 500;
        t["lute"] = lute;
        Timbre oud = lute;
        oud.tilt = 1.45;
        oud.decay = 0.6;
        oud.f1 = 800;
        oud.pluckNoise = 0.1;
        oud.pitchDrop = 8;
        t["oud"] = oud;
        Timbre harp = lute;
        harp.tilt = 1.7;
        harp.decay = 1.5;
        harp.hdecay = 0.35;
        harp.release = 0.9;
        harp.pluckNoise = 0.02;
        harp.f1gain = 0;
        t["harp"] = harp;
        Timbre guzheng = lute;
        guzheng.tilt = 1.15;
        guzheng.decay = 1.3;
        guzheng.hdecay = 0.2;
        guzheng.release = 0.7;
        guzheng.f1 = 1800;
        guzheng.f1gain = 1.5;
        guzheng.vibRate = 5.5;
        guzheng.vibCents = 6;
        guzheng.vibDelay = 0.3;
        guzheng.slideCents = 200;
        guzheng.slideTime = 0.1;
        t["guzheng"] = guzheng;
        // Copied after guzheng is finished, so koto keeps its formant gain of 1.5 and its vibrato
        // and slide settings.
        Timbre koto = guzheng;
        koto.tilt = 1.05;
        koto.decay = 0.9;
        koto.hdecay = 0.3;
        koto.f1 = 2400;
        koto.release = 0.5;
        koto.pluckNoise = 0.08;
        t["koto"] = koto;
        Timbre gayageum = guzheng;
        gayageum.tilt = 1.4;
        gayageum.decay = 1.1;
        gayageum.f1 = 1200;
        gayageum.vibCents = 18;
        gayageum.vibRate = 4.5;
        gayageum.vibDelay = 0.15;
        gayageum.slideCents = 300;
        gayageum.slideTime = 0.18;
        t["gayageum"] = gayageum;
        Timbre sitar = lute;
        sitar.tilt = 0.95;
        sitar.decay = 1.2;
        sitar.hdecay = 0.1;
        sitar.release = 0.6;
        sitar.buzz = 2.2;
        sitar.f1gain = 0;
        sitar.slideCents = 200;
        sitar.slideTime = 0.2;
        sitar.vibCents = 8;
        t["sitar"] = sitar;
        Timbre tanpura = sitar;
        tanpura.decay = 2.5;
        tanpura.release = 1.5;
        tanpura.buzz = 2.8;
        tanpura.gain = 0.8;
        // Clears the 8 cents taken over from sitar. A note that asks for vibrato stays steady too,
        // because the request multiplies this depth.
        tanpura.vibCents = 0;
        t["tanpura"] = tanpura;
        Timbre santur = lute;
        santur.tilt = 0.95;
        santur.decay = 1.0;
        santur.hdecay = 0.14;
        santur.release = 0.8;
        santur.chorus = 2;
        santur.detuneCents = 4;
        santur.pluckNoise = 0.12;
        santur.f1 = 3000;
        santur.f1gain = 1.0;
        t["santur"] = santur;
        Timbre pluckbass = lute;
        pluckbass.tilt = 1.9;
        pluckbass.decay = 0.7;
        pluckbass.harmonics = 10;
        pluckbass.f1gain = 0;
        pluckbass.release = 0.2;
        t["pluckbass"] = pluckbass;

        Timbre flute;
        flute.harmonics = 6;
        flute.tilt = 2.3;
        flute.attack = 0.05;
        flute.release = 0.12;
        flute.breath = 0.1;
        flute.vibRate = 5;
        flute.vibCents = 14;
        flute.vibDelay = 0.25;
        flute.sustain = 0.85;
        flute.slideCents = 150;
        t["flute"] = flute;
        Timbre recorder = flute;
        recorder.tilt = 2.0;
        recorder.evenGain = 0.5;
        recorder.vibCents = 6;
        recorder.breath = 0.06;
        recorder.attack = 0.025;
        t["recorder"] = recorder;
        Timbre ney = flute;
        ney.tilt = 2.6;
        ney.breath = 0.3;
        ney.attack = 0.09;
        ney.vibRate = 4.8;
        ney.vibCents = 18;
        ney.slideCents = 150;
        t["ney"] = ney;
        Timbre shakuhachi = flute;
        shakuhachi.tilt = 2.4;
        shakuhachi.breath = 0.4;
        shakuhachi.attack = 0.12;
        shakuhachi.vibRate = 4.2;
        shakuhachi.vibCents = 22;
        shakuhachi.vibDelay = 0.45;
        shakuhachi.slideCents = 250;
        shakuhachi.slideTime = 0.25;
        shakuhachi.release = 0.25;
        t["shakuhachi"] = shakuhachi;
        Timbre dizi = flute;
        dizi.tilt = 1.6;
        dizi.f1 = 2600;
        dizi.f1gain = 1.6;
        dizi.f1width = 700;
        dizi.breath = 0.12;
        dizi.vibCents = 16;
        dizi.slideCents = 200;
        t["dizi"] = dizi;
        // Takes over the breath of 0.4, the slow attack of 0.12 s and the slide from shakuhachi.
        Timbre daegeum = shakuhachi;
        daegeum.tilt = 2.0;
        daegeum.f1 = 2000;
        daegeum.f1gain = 1.2;
        daegeum.f1width = 600;
        daegeum.vibRate = 3.8;
        daegeum.vibCents = 30;
        t["daegeum"] = daegeum;

        Timbre erhu;
        erhu.harmonics = 16;
        erhu.tilt = 1.1;
        erhu.f1 = 1000;
        erhu.f1gain = 1.5;
        erhu.f1width = 500;
        erhu.attack = 0.08;
        erhu.release = 0.15;
        erhu.vibRate = 6;
        erhu.vibCents = 28;
        erhu.vibDelay = 0.15;
        erhu.slideCents = 250;
        erhu.slideTime = 0.15;
        erhu.breath = 0.03;
        erhu.sustain = 0.9;
        t["erhu"] = erhu;
        Timbre strings = erhu;
        strings.chorus = 3;
        strings.detuneCents = 9;
        strings.tilt = 1.25;
        strings.f1 = 1500;
        strings.f1gain = 0.6;
        strings.attack = 0.22;
        strings.release = 0.45;
        strings.vibRate = 5.4;
        strings.vibCents = 10;
        // The copied erhu breath has to be cleared here, or the ensemble would carry its noise
        // three times over.
        strings.breath = 0;
        t["strings"] = strings;
        Timbre horn;
        horn.harmonics = 14;
        horn.tilt = 1.2;
        horn.brass = 1.0;
        horn.attack = 0.05;
        horn.release = 0.18;
        horn.sustain = 0.85;
        horn.vibCents = 5;
        horn.f1 = 700;
        horn.f1gain = 0.8;
        horn.f1width = 500;
        // Negative, so the note starts 20 cents flat and rises; after 0.04 s about 7 cents are
        // left. The shawm copies this too.
        horn.pitchDrop = -20;
        t["horn"] = horn;
        Timbre shawm = horn;
        shawm.harmonics = 20;
        shawm.tilt = 0.75;
        shawm.brass = 0.5;
        shawm.f1 = 1600;
        shawm.f1gain = 1.2;
        shawm.vibRate = 6.2;
        shawm.vibCents = 18;
        shawm.attack = 0.03;
        shawm.slideCents = 150;
        shawm.gain = 0.7;
        t["shawm"] = shawm;
        Timbre organ;
        organ.harmonics = 8;
        organ.tilt = 1.4;
        organ.chorus = 2;
        organ.detuneCents = 4;
        organ.attack = 0.4;
        organ.release = 0.9;
        organ.sustain = 1.0;
        // Scores use the map key, so this voice is reached as "pad" and not by the variable's
        // name.
        t["pad"] = organ;
        Timbre drone = organ;
        drone.harmonics = 14;
        drone.tilt = 1.3;
        drone.f1 = 900;
        drone.f1gain = 1.0;
        drone.attack = 0.8;
        drone.release = 1.2;
        t["drone"] = drone;
        Timbre choir;
        choir.harmonics = 24;
        choir.tilt = 1.5;
        choir.f1 = 700;
        // A gain of 4 makes a partial right at 700 Hz five times as strong, since the formant
        // factor is 1 + gain.
        choir.f1gain = 4;
        choir.f1width = 250;
        choir.f2 = 1150;
        choir.f2gain = 2.5;
        choir.f2width = 300;
        choir.chorus = 3;
        choir.detuneCents = 11;
        choir.attack = 0.45;
        choir.release = 0.9;
        choir.vibRate = 5;
        choir.vibCents = 12;
        choir.breath = 0.04;
        t["choir"] = choir;
        Timbre bass;
        bass.harmonics = 6;
        bass.tilt = 2.0;
        bass.attack = 0.01;
        bass.decayTime = 0.3;
        bass.sustain = 0.6;
        bass.release = 0.1;
        t["bass"] = bass;
        return t;
    }();
    return table;
}

// A bell curve with peak 1, not area 1: one width away gives about 0.61, two widths about 0.14.
// Gains multiplied by it are therefore peak gains.
double Gauss(double x) {
    return std::exp(-0.5 * x * x);
}

// Adds one detuned copy of the note to out. Copies of different detune pile up in the same buffer,
// and RenderNote scales the sum afterwards.
void AddCopy(const Timbre& tb, const NoteRequest& n, double detune, uint32_t seed,
             std::vector<float>& out) {
    const int sr = kSampleRate;
    const double noteLen = n.seconds;
    // Five release time constants bring the level down to about 0.7 percent. The cap shortens long
    // plucked tails: tanpura would need 5 * 1.5 = 7.5 s and gets 6.
    const double tail = tb.plucked ? std::min(5.0 * tb.release, 6.0) : 5.0 * tb.release;
    const size_t total = static_cast<size_t>((noteLen + tail) * sr);
    // Grows only, so what earlier copies wrote is kept.
    if (out.size() < total) out.resize(total, 0.0f);

    const double f0 = n.freq * std::pow(2.0, detune / 1200.0);
    // Keeps partials below 0.45 of the sample rate to avoid aliasing, with 8 percent of room for
    // upward pitch movement. At f0 = 2000 Hz, 19845 / 2160 allows 9 partials. The fundamental is
    // kept in any case.
    const int maxK = std::max(1, std::min(tb.harmonics, static_cast<int>(0.45 * sr / (f0 * 1.08))));
    // Sized maxK + 1 so that partial k sits at index k; index 0 stays unused.
    std::vector<double> base(maxK + 1, 0.0), weight(maxK + 1, 0.0), decay(maxK + 1, 1.0),
        mult(maxK + 1, 1.0);
    double norm = 0;
    for (int k = 1; k <= maxK; ++k) {
        double a = std::pow(static_cast<double>(k), -tb.tilt) * (k % 2 == 0 ? tb.evenGain : 1.0);
        const double fk = k * f0;
        // For lute, a partial at 1100 Hz is multiplied by 2.2, and one 500 Hz away by 1 + 1.2 *
        // 0.61, about 1.73.
        if (tb.f1 > 0) a *= 1 + tb.f1gain * Gauss((fk - tb.f1) / tb.f1width);
        if (tb.f2 > 0) a *= 1 + tb.f2gain * Gauss((fk - tb.f2) / tb.f2width);
        base[k] = a;
        norm += a * a;
        // The decay factor per sample. Rates grow linearly with k: lute's fundamental has a time
        // constant of 0.8 s, its sixth partial 0.8 / (1 + 0.22 * 5), about 0.38 s.
        mult[k] = std::exp(-(1.0 + tb.hdecay * (k - 1)) / (tb.decay * sr));
    }
    // Evens out the power of different spectra, so that many strong partials do not make a voice
    // louder. It is taken from base and does not follow the later buzz and brass changes.
    norm = 1.0 / std::sqrt(norm);

    Noise rng(seed);
    Biquad breathFilter;
    // The breath noise is centred an octave above the note and so follows its pitch.
    breathFilter.Set(Biquad::Kind::BandPass, f0 * 2, 1.5);
    Biquad pickFilter;
    pickFilter.Set(Biquad::Kind::HighPass, 1500, 0.7);

    // A requested vibrato triples the voice's own depth; a voice with zero depth has none either
    // way.
    const double vibCents = tb.vibCents * (n.vibrato ? 3.0 : 1.0);
    // settle falls from 1 towards 0 after the attack; releaseEnv does the same for a plucked
    // string once its written length is over.
    double env = 0, releaseEnv = 1, settle = 1;
    const double settleMul = std::exp(-1.0 / (tb.decayTime * sr));
    const double releaseMul = std::exp(-1.0 / (tb.release * sr));
    const double amp = n.velocity * tb.gain * norm;
    // The oscillator is a rotating phasor; pitch and spectrum move at a control rate of one update
    // per 32 samples, which is far finer than any vibrato or glide we write.
    double re = 1, im = 0, stepRe = 1, stepIm = 0;
    for (size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / sr;
        // This has to run at i = 0: until then the weights are zero and the phasor does not turn.
        if (i % 32 == 0) {
            // The centre of the buzz climbs from 450 Hz towards 3250 Hz; after half a second it is
            // near 2220 Hz.
            const double fc = 450 + 2800 * (1 - std::exp(-t / 0.5));
            for (int k = 1; k <= maxK; ++k) {
                double w = base[k];
                if (tb.buzz > 0) w *= 1 + tb.buzz * Gauss((k * f0 - fc) / 500);
                // The exponent grows with k, so the fundamental is untouched. With brass 1 and env
                // 0.5, partial 11 falls to 0.5^2.2, about 0.22. env is the value from the sample
                // before and holds no velocity, so a harder note gets louder but not brighter.
                if (tb.brass > 0) w *= std::pow(std::max(env, 1e-3), tb.brass * (k - 1) * 0.22);
                weight[k] = w;
            }
            double cents = 0;
            if (tb.pitchDrop != 0) cents += tb.pitchDrop * std::exp(-t / 0.04);
            if (n.slide) cents -= tb.slideCents * std::exp(-t / tb.slideTime);
            if (vibCents > 0 && t > tb.vibDelay) {
                // The depth grows from zero over 0.3 s. The sine has been running since the onset,
                // so without this ramp the pitch would jump when vibDelay ends.
                const double ramp = std::min(1.0, (t - tb.vibDelay) / 0.3);
                cents += vibCents * ramp * std::sin(2 * kPi * tb.vibRate * t);
            }
            // The phase step per sample, with the summed cents turned into a ratio; 1200 cents
            // double the frequency.
            const double w = 2 * kPi * f0 * std::pow(2.0, cents / 1200.0) / sr;
            stepRe = std::cos(w);
            stepIm = std::sin(w);
            // Repeated rotation lets rounding errors change the phasor's length. It is pulled back
            // to 1 because the recurrence below reads re and im as an exact cosine and sine.
            const double mag = std::sqrt(re * re + im * im);
            re /= mag;
            im /= mag;
        }
        if (tb.plucked) {
            // The body of a plucked envelope is flat, since the fading is done by the partials'
            // own decay. After the written length, releaseEnv damps them together.
            env = t < 0.003 ? t / 0.003 : 1.0;
            if (t > noteLen) {
                releaseEnv *= releaseMul;
                env *= releaseEnv;
            }
        } else if (t < tb.attack) {
            // An attack longer than the note still runs to its end and then goes straight into the
            // release: strings with a 0.1 s note peak at 0.22 s.
            env = t / tb.attack;
        } else if (t < noteLen) {
            // Starts at 1, where the attack ended, and sinks to sustain without a step. Flute is
            // at 0.85 + 0.15 * 0.37, about 0.91, after one decayTime.
            env = tb.sustain + (1 - tb.sustain) * settle;
            settle *= settleMul;
        } else {
            // Scales down the last envelope value, whatever it was, so the release starts without
            // a click.
            env *= releaseMul;
        }
        // Multiplies two complex numbers. nr holds the new real part because the next line still
        // needs the old one.
        const double nr = re * stepRe - im * stepIm;
        im = re * stepIm + im * stepRe;
        re = nr;
        // sin(k*phase) for every partial by the Chebyshev recurrence.
        const double c2 = 2 * re;
        // prev and cur start as sin(0) and sin(phase); each step then gives the next multiple
        // without a further sine call.
        double prev = 0, cur = im, sum = 0;
        for (int k = 1; k <= maxK; ++k) {
            double a = weight[k];
            if (tb.plucked) {
                a *= decay[k];
                // Runs from the onset on, so upper partials fade first and the tone gets darker as
                // it rings.
                decay[k] *= mult[k];
            }
            sum += a * cur;
            const double next = c2 * cur - prev;
            prev = cur;
            cur = next;
        }
        double v = sum * env;
        if (tb.breath > 0) v += tb.breath * 3.0 * breathFilter.Run(rng.Next()) * env;
        // At 30 ms the pick noise has decayed through five time constants, to under 1 percent, so
        // cutting it off there goes unheard.
        if (tb.pluckNoise > 0 && t < 0.03)
            v += tb.pluckNoise * pickFilter.Run(rng.Next()) * std::exp(-t / 0.006);
        out[i] += static_cast<float>(v * amp);
    }
}

// ---- Percussion: sine sweeps and filtered noise bursts ----

struct DrumBuf {
    // The length is fixed at construction. Sine and Noise add over the whole buffer, so their
    // order within a drum does not affect the sound beyond rounding.
    std::vector<double> s;
    explicit DrumBuf(double seconds) : s(static_cast<size_t>(seconds * kSampleRate), 0.0) {}
    // A sine gliding from f0 to f1 (time constant glide), decaying with time constant tau.
    void Sine(double f0, double f1, double glide, double amp, double tau, double attack = 0.001) {
        double phase = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            // For the kick this falls from 140 to 48 Hz and passes about 82 Hz after 0.03 s.
            const double f = f1 + (f0 - f1) * std::exp(-t / glide);
            // The phase is summed step by step because the frequency moves; computing it as f * t
            // would bend the glide.
            phase += 2 * kPi * f / kSampleRate;
            const double a = std::min(1.0, t / attack) * std::exp(-t / tau);
            s[i] += amp * a * std::sin(phase);
        }
    }
    void Noise(Biquad::Kind kind, double fc, double q, double amp, double tau, uint32_t seed,
               double attack = 0.0005, double delay = 0) {
        // The namespace is needed, as the plain name means this method here.
        tools::Noise rng(seed);
        Biquad f;
        f.Set(kind, fc, q);
        Biquad f2;
        // A second equal filter in series doubles the slope in decibels and gives a more clearly
        // bounded band.
        f2.Set(kind, fc, q);
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate - delay;
            // The filters also run during the delay, so they have settled when a late burst
            // begins. Samples with negative t are then skipped, as the envelope is meaningless
            // there.
            const double x = f2.Run(f.Run(rng.Next()));
            if (t < 0) continue;
            s[i] += amp * std::min(1.0, t / attack) * std::exp(-t / tau) * x;
        }
    }
};

using DrumFn = std::function<void(DrumBuf&, uint32_t)>;

// seconds is the full length of the buffer; whatever still rings at its end is cut, with a short
// fade from RenderDrum.
struct DrumSpec {
    double seconds;
    DrumFn fn;
};

// Built once, on the first call. The amplitudes are relative and their sum may pass 1; RenderDrum
// scales the result. Bursts layered in one drum use offsets of the seed, as equal seeds would give
// them the same noise.
const std::map<std::string, DrumSpec>& Drums() {
    using K = Biquad::Kind;
    static const std::map<std::string, DrumSpec> table = {
        {"kick",
         {0.6,
          [](DrumBuf& d, uint32_t s) {
              d.Sine(140, 48, 0.03, 1.0, 0.2);
              d.Noise(K::LowPass, 3000, 0.7, 0.3, 0.004, s);
          }}},
        {"taiko",
         {1.6,
          [](DrumBuf& d, uint32_t s) {
              d.Sine(95, 58, 0.06, 1.0, 0.42, 0.002);
              // The higher head tone dies in about a third of the time of the low one, which
              // leaves a deep ring after the stroke.
              d.Sine(150, 100, 0.05, 0.35, 0.12, 0.002);
              d.Noise(K::LowPass, 600, 0.8, 0.9, 0.05, s, 0.002);
          }}},
        {"ka",
         {0.2,
          [](DrumBuf& d, uint32_t s) {  // the rim of a taiko
              d.Noise(K::BandPass, 2600, 2.0, 2.2, 0.02, s);
              d.Sine(900, 850, 0.01, 0.3, 0.015);
          }}},
        {"snare",
         {0.4,
          [](DrumBuf& d, uint32_t s) {
              d.Noise(K::BandPass, 2200, 0.6, 1.3, 0.1, s);
              d.Sine(200, 180, 0.02, 0.5, 0.05);
          }}},
        {"hat",
         {0.15, [](DrumBuf& d, uint32_t s) { d.Noise(K::HighPass, 7500, 0.7, 0.7, 0.03, s); }}},
        {"shaker",
         {0.2,
          [](DrumBuf& d, uint32_t s) { d.Noise(K::HighPass, 5500, 0.7, 0.6, 0.04, s, 0.012); }}},
        {"tam",
         {0.35,
          [](DrumBuf& d, uint32_t s) {  // tambourine: skin tap and jingles
              d.Noise(K::HighPass, 6500, 0.9, 0.8, 0.09, s, 0.002);
              // The jingles answer 12 ms after the skin.
              d.Noise(K::BandPass, 9000, 3.0, 1.2, 0.05, s + 7, 0.002, 0.012);
          }}},
        {"tabor",
         {0.35,
          [](DrumBuf& d, uint32_t s) {  // the pipe-and-tabor drum: a small head with a snare cord
              d.Sine(240, 205, 0.015, 0.7, 0.06, 0.001);
              d.Noise(K::BandPass, 1200, 0.9, 0.7, 0.03, s);
              d.Noise(K::BandPass, 4200, 0.8, 0.9, 0.11, s + 11, 0.002, 0.003);
          }}},
        {"tabla",
         {0.9,
          [](DrumBuf& d, uint32_t s) {  // dayan "na": a ringing, harmonic head
              const double f = 390;
              // Five harmonics that start 0.5 percent sharp. Amplitude falls as 0.7 / k, and the
              // time constant goes from 0.38 s at k = 1 to 0.38 / 2.6, about 0.15 s, at k = 5.
              for (int k = 1; k <= 5; ++k)
                  d.Sine(f * k * 1.005, f * k, 0.02, 0.7 / k, 0.38 / (0.6 + 0.4 * k));
              d.Noise(K::BandPass, 3000, 1.0, 0.6, 0.004, s);
          }}},
        {"tin",
         {0.9,
          [](DrumBuf& d, uint32_t) {
              // Without noise the seed is unused, so strokes differ in velocity alone.
              d.Sine(392, 390, 0.02, 0.8, 0.45);
              // Start and end frequency are equal, so glide has no effect; it only has to be
              // non-zero, as Sine divides by it.
              d.Sine(780, 780, 1, 0.15, 0.2);
          }}},
        {"ge",
         {1.0,
          [](DrumBuf& d, uint32_t s) {  // bayan: the low head's rising pitch
              // Here the start lies below the end, so the pitch climbs: from 78 Hz it reaches
              // about 99 Hz after 0.18 s.
              d.Sine(78, 112, 0.18, 1.0, 0.4, 0.003);
              d.Sine(160, 220, 0.18, 0.2, 0.2, 0.003);
              d.Noise(K::LowPass, 400, 0.7, 0.4, 0.02, s);
          }}},
        {"ke",
         {0.2,
          [](DrumBuf& d, uint32_t s) {  // flat slap on the bayan
              d.Noise(K::BandPass, 900, 1.2, 1.4, 0.025, s);
              d.Sine(130, 110, 0.01, 0.4, 0.03);
          }}},
        {"daf",
         {0.7,
          [](DrumBuf& d, uint32_t s) {  // frame drum "dum"
              d.Sine(82, 72, 0.03, 1.0, 0.28, 0.002);
              d.Noise(K::LowPass, 900, 0.8, 0.6, 0.03, s);
              // The ring noise starts 5 ms after the stroke and outlasts the skin noise.
              d.Noise(K::HighPass, 7000, 1.0, 0.18, 0.12, s + 3, 0.004, 0.005);
          }}},
        {"tek",
         {0.3,
          [](DrumBuf& d, uint32_t s) {  // frame drum edge with its ring chains
              d.Noise(K::BandPass, 3200, 1.4, 1.3, 0.03, s);
              d.Noise(K::HighPass, 8000, 1.5, 0.5, 0.09, s + 5, 0.003, 0.004);
          }}},
        {"kung",
         {0.9,
          [](DrumBuf& d, uint32_t s) {  // janggu, the hand head
              d.Sine(105, 86, 0.05, 1.0, 0.33, 0.002);
              d.Sine(190, 160, 0.05, 0.25, 0.1, 0.002);
              d.Noise(K::LowPass, 700, 0.8, 0.5, 0.02, s);
          }}},
        {"deok",
         {0.25,
          [](DrumBuf& d, uint32_t s) {  // janggu, the bamboo stick on the high head
              d.Noise(K::BandPass, 1900, 2.5, 2.0, 0.035, s);
              d.Sine(440, 420, 0.02, 0.45, 0.05);
          }}},
        {"block",
         {0.2,
          [](DrumBuf& d, uint32_t) {
              d.Sine(1050, 1000, 0.005, 0.8, 0.045);
              d.Sine(2720, 2700, 1, 0.3, 0.015);
          }}},
        {"timpani",
         {2.0,
          [](DrumBuf& d, uint32_t s) {
              const double f = 98;
              d.Sine(f * 1.02, f, 0.05, 1.0, 0.7, 0.002);
              // The upper tones hold their pitch and fade sooner than the fundamental, which alone
              // settles from 2 percent sharp.
              d.Sine(f * 1.5, f * 1.5, 1, 0.4, 0.5, 0.002);
              d.Sine(f * 1.98, f * 1.98, 1, 0.25, 0.35, 0.002);
              d.Noise(K::LowPass, 1200, 0.7, 0.5, 0.025, s);
          }}},
        {"cymbal",
         {1.8,
          [](DrumBuf& d, uint32_t s) {
              d.Noise(K::HighPass, 4500, 0.7, 0.5, 0.55, s, 0.002);
              d.Noise(K::BandPass, 8000, 2.0, 0.5, 0.3, s + 9, 0.002);
          }}},
        {"gong",
         {4.0,
          [](DrumBuf& d, uint32_t s) {
              const double f = 98;
              const double ratios[] = {1.0, 1.52, 1.94, 2.43, 2.97, 3.61};
              // Just the lowest partial glides, from 98 down towards 96.5 Hz. Higher ones are
              // weaker and shorter: k = 5 has amplitude 0.6 / 3.5, about 0.17, and time constant
              // 1.6 / 2.75, about 0.58 s.
              for (int k = 0; k < 6; ++k)
                  d.Sine(f * ratios[k], f * ratios[k] * (k == 0 ? 0.985 : 1.0), 1.2,
                         0.6 / (1 + k * 0.5), 1.6 / (1 + 0.35 * k), 0.03);
              d.Noise(K::LowPass, 500, 0.7, 0.4, 0.05, s);
          }}},
        {"clap",
         {0.3,
          [](DrumBuf& d, uint32_t s) {
              // Three short bursts start at 0, 9 and 18 ms; the longer one at 27 ms continues the
              // rhythm as the tail.
              for (int i = 0; i < 3; ++i)
                  d.Noise(K::BandPass, 1300, 1.1, 0.9, 0.008, s + i, 0.0005, i * 0.009);
              d.Noise(K::BandPass, 1300, 1.1, 0.7, 0.06, s + 9, 0.0005, 0.027);
          }}},
    };
    return table;
}

}  // namespace

bool IsInstrument(const std::string& name) {
    // bell and chime have no Timbre because RenderNote builds them directly. Another voice of that
    // kind has to be named here, in InstrumentNames and in RenderNote.
    return Timbres().count(name) || name == "bell" || name == "chime";
}
bool IsDrum(const std::string& name) {
    return Drums().count(name) > 0;
}

std::vector<std::string> InstrumentNames() {
    std::vector<std::string> names;
    for (const auto& [name, t] : Timbres()) names.push_back(name);
    names.push_back("bell");
    names.push_back("chime");
    // The two names were appended after the map's sorted keys, so the list needs sorting again;
    // DrumNames can rely on the map's order.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> DrumNames() {
    std::vector<std::string> names;
    for (const auto& [name, d] : Drums()) names.push_back(name);
    return names;
}

std::vector<float> RenderNote(const std::string& instrument, const NoteRequest& n) {
    std::vector<float> out;
    if (instrument == "bell" || instrument == "chime") {
        // Bars and bells have inharmonic partials, each with its own decay.
        const bool bell = instrument == "bell";
        // These three arrays run in parallel, indexed by partial. The chime differs by nearly
        // dropping partials 1 and 3 and by a shorter fundamental.
        const double ratios[] = {1.0, 2.0, 2.76, 4.07, 5.40, 8.93};
        const double amps[] = {1.0, bell ? 0.5 : 0.1, 0.45, bell ? 0.2 : 0.05, 0.25, 0.1};
        const double taus[] = {bell ? 2.2 : 1.3, 1.2, 0.6, 0.4, 0.25, 0.12};
        // The written length only moves the end of the buffer. The partials decay at their own
        // rate from the onset, so a short note rings on for 4 or 2.5 s.
        const double seconds = std::max(n.seconds, 0.1) + (bell ? 4.0 : 2.5);
        out.assign(static_cast<size_t>(seconds * kSampleRate), 0.0f);
        for (int p = 0; p < 6; ++p) {
            const double f = n.freq * ratios[p];
            // Leaves out partials that would alias: at 2500 Hz the last one would be at 22325 Hz
            // and is skipped, while 5.40 * 2500 = 13500 Hz is kept.
            if (f > 0.45 * kSampleRate) continue;
            const double w = 2 * kPi * f / kSampleRate;
            double re = 1, im = 0;
            const double cr = std::cos(w), ci = std::sin(w);
            const double g = std::exp(-1.0 / (taus[p] * kSampleRate));
            double a = amps[p] * n.velocity * 0.55;
            for (size_t i = 0; i < out.size(); ++i) {
                // A 2 ms ramp softens the strike.
                const double att = i < 88 ? i / 88.0 : 1.0;
                out[i] += static_cast<float>(a * att * im);
                const double nr = re * cr - im * ci;
                im = re * ci + im * cr;
                re = nr;
                a *= g;
            }
        }
        // 20 ms. The buffer holds at least 2.6 s, so the backward index stays in range.
        const size_t fade = kSampleRate / 50;
        for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
        return out;
    }
    const auto it = Timbres().find(instrument);
    if (it == Timbres().end()) throw std::runtime_error("unknown instrument '" + instrument + "'");
    const Timbre& tb = it->second;
    for (int c = 0; c < tb.chorus; ++c) {
        // Spreads the copies evenly: three copies with 9 cents sit at -9, 0 and 9. A single copy
        // is handled apart because the formula would divide by zero.
        const double detune =
            tb.chorus == 1 ? 0.0 : tb.detuneCents * (2.0 * c / (tb.chorus - 1) - 1.0);
        // Multiplying by 7 keeps the noise seeds of neighbouring notes apart as long as chorus is
        // 7 or less.
        AddCopy(tb, n, detune, n.seed * 7 + c, out);
    }
    // Detuned copies add up roughly in power, not amplitude, so three are scaled by about 0.58 to
    // match one.
    const float scale = 1.0f / std::sqrt(static_cast<float>(tb.chorus));
    // 10 ms, or the whole buffer if that is shorter, so the backward index below cannot run past
    // the start.
    const size_t fade = std::min<size_t>(out.size(), kSampleRate / 100);
    for (size_t i = 0; i < out.size(); ++i) out[i] *= scale;
    for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
    return out;
}

std::vector<float> RenderDrum(const std::string& drum, double velocity, uint32_t seed) {
    const auto it = Drums().find(drum);
    if (it == Drums().end()) throw std::runtime_error("unknown drum '" + drum + "'");
    DrumBuf buf(it->second.seconds);
    it->second.fn(buf, seed);
    std::vector<float> out(buf.s.size());
    // 441 samples. The factor goes down in steps of 1/441 and the last sample still has 1/441 of
    // its level.
    const size_t fade = kSampleRate / 100;
    for (size_t i = 0; i < out.size(); ++i) {
        double v = buf.s[i] * velocity * 0.6;
        if (i + fade > out.size()) v *= static_cast<double>(out.size() - i) / fade;
        out[i] = static_cast<float>(v);
    }
    return out;
}

}  // namespace talvenor::tools
