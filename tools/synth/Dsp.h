// Small signal-processing pieces shared by the instruments, the effect layers and the mixer.
#pragma once

#include <cmath>
#include <cstdint>

namespace talvenor::tools {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSampleRate = 44100;

// Deterministic noise, so a rebuild renders the same bytes.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 12345u) {
        // The shifts and xors turn zero into zero, so a zero state would make Next return -1
        // forever.
        if (state_ == 0) state_ = 1;
    }
    double Next() {  // uniform in [-1, 1)
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

  private:
    uint32_t state_;
};

// RBJ biquad; coefficients may be changed while running.
class Biquad {
  public:
    enum class Kind { LowPass, HighPass, BandPass };
    void Set(Kind kind, double freq, double q) {
        // The clamp keeps freq between 10 and 19845 Hz, under the 22050 Hz limit, where sin(w)
        // stays positive and the filter is stable for a positive q.
        freq = std::fmin(std::fmax(freq, 10.0), 0.45 * kSampleRate);
        const double w = 2 * kPi * freq / kSampleRate;
        const double alpha = std::sin(w) / (2 * q);
        const double c = std::cos(w);
        double b0 = 0, b1 = 0, b2 = 0;
        if (kind == Kind::LowPass) {
            b0 = (1 - c) / 2;
            b1 = 1 - c;
            b2 = (1 - c) / 2;
        } else if (kind == Kind::HighPass) {
            b0 = (1 + c) / 2;
            b1 = -(1 + c);
            b2 = (1 + c) / 2;
        } else {
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
        }
        const double a0 = 1 + alpha;
        // Dividing by a0 here lets Run leave that term out. The past samples are not touched, so a
        // sweep goes on from the present sound without a restart.
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = -2 * c / a0;
        a2_ = (1 - alpha) / a0;
    }
    double Run(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    // Until Set is called, b0_ of 1 with zeros elsewhere passes the input through unchanged.
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

inline double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}
inline double GainToDb(double g) {
    // Zero or negative gain gets a floor of -200 dB in place of an infinite or undefined
    // logarithm.
    return g > 0 ? 20.0 * std::log10(g) : -200.0;
}

}  // namespace talvenor::tools
