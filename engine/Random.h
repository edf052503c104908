#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <variant>

namespace talvenor::engine {

// Uniform draws over inclusive ranges: Range(1, 6) may give 1 or 6, Range(0.f, 1.f) may give
// 0 or 1. The game draws only through this service so that a seed decides a whole game.
class IRandom {
  public:
    virtual ~IRandom() = default;
    virtual int32_t Range(int32_t a, int32_t b) = 0;
    virtual float Range(float a, float b) = 0;
};

// xoshiro128** with our own range mapping, so a seed plays the same on every standard library.
class SeededRandom : public IRandom {
  public:
    explicit SeededRandom(uint64_t seed = 1);
    void Seed(uint64_t seed);
    int32_t Range(int32_t a, int32_t b) override;
    float Range(float a, float b) override;
    uint32_t NextU32();
    // Maps 24 random bits onto [a, b]; 0 gives a and 2^24 - 1 gives b exactly.
    static float FloatFromBits(uint32_t bits24, float a, float b);

  private:
    uint32_t s_[4];
};

// Hands out exact draws queued by a test, then falls back to a seeded stream.
class ScriptedRandom : public IRandom {
  public:
    explicit ScriptedRandom(uint64_t fallbackSeed = 1) : fallback_(fallbackSeed) {}
    void PushInt(int32_t v) { queue_.emplace_back(v); }
    void PushFloat(float v) { queue_.emplace_back(v); }
    size_t Pending() const { return queue_.size(); }
    int32_t Range(int32_t a, int32_t b) override;
    float Range(float a, float b) override;

  private:
    std::deque<std::variant<int32_t, float>> queue_;
    SeededRandom fallback_;
};

}  // namespace talvenor::engine
