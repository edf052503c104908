/*
 * Produces the game's random numbers, either from a seeded generator or from a queue of prepared
 * values. The seeded one spreads its seed over four state words, advances them once per raw draw
 * and maps the result onto the wanted range. The scripted one serves integer and float requests
 * from a single queue in order, and touches its seeded fallback only while that queue is empty.
 */
#include "engine/Random.h"

#include <algorithm>

#include "engine/Log.h"

namespace talvenor::engine {
namespace {

// Needs k from 1 to 31, since a shift by 32 is undefined.
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

SeededRandom::SeededRandom(uint64_t seed) {
    Seed(seed);
}

void SeededRandom::Seed(uint64_t seed) {
    uint64_t st = seed;
    // Successive SplitMix outputs always differ, so the state can't become all zero, where the
    // generator would stick.
    uint64_t a = SplitMix(st), b = SplitMix(st);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t SeededRandom::NextU32() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int32_t SeededRandom::Range(int32_t a, int32_t b) {
    if (a > b) std::swap(a, b);
    // Widened to 64 bits because b - a can overflow 32.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
    // Only the full 32-bit range gets here, and there each raw draw is already a fair result.
    if (span > 0xFFFFFFFFull) return static_cast<int32_t>(static_cast<int64_t>(a) + NextU32());
    // Rejection keeps every value equally likely.
    const uint32_t n = static_cast<uint32_t>(span);
    // For a die n is 6 and limit 4294967291: the four draws above it would favour the low faces,
    // so they are drawn again.
    const uint32_t limit = static_cast<uint32_t>((0x100000000ull / n) * n - 1);
    uint32_t r;
    do {
        r = NextU32();
    } while (r > limit);
    return static_cast<int32_t>(static_cast<int64_t>(a) + r % n);
}

float SeededRandom::FloatFromBits(uint32_t bits24, float a, float b) {
    if (bits24 >= (1u << 24) - 1) return b;
    const float t = static_cast<float>(bits24) / static_cast<float>((1u << 24) - 1);
    const float v = a + (b - a) * t;
    // Rounding could push v slightly past an end; min and max also cover a > b.
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

float SeededRandom::Range(float a, float b) {
    // 24 bits over [0, 2^24 - 1] so that both ends can come out exactly.
    return FloatFromBits(NextU32() >> 8, a, b);
}

int32_t ScriptedRandom::Range(int32_t a, int32_t b) {
    if (queue_.empty()) return fallback_.Range(a, b);
    auto next = queue_.front();
    queue_.pop_front();
    // A queued float is cut toward zero, so 2.9 counts as 2.
    int32_t v = std::holds_alternative<int32_t>(next) ? std::get<int32_t>(next)
                                                      : static_cast<int32_t>(std::get<float>(next));
    const int32_t lo = std::min(a, b), hi = std::max(a, b);
    if (v < lo || v > hi) {
        Log::Errorf("Scripted draw {} outside [{}, {}]", v, lo, hi);
        // A queued 9 for Range(1, 6) is logged and comes out as 6.
        v = std::clamp(v, lo, hi);
    }
    return v;
}

float ScriptedRandom::Range(float a, float b) {
    if (queue_.empty()) return fallback_.Range(a, b);
    auto next = queue_.front();
    queue_.pop_front();
    float v = std::holds_alternative<float>(next) ? std::get<float>(next)
                                                  : static_cast<float>(std::get<int32_t>(next));
    const float lo = std::min(a, b), hi = std::max(a, b);
    if (v < lo || v > hi) {
        Log::Errorf("Scripted draw {} outside [{}, {}]", v, lo, hi);
        v = std::clamp(v, lo, hi);
    }
    return v;
}

}  // namespace talvenor::engine
