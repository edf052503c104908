#pragma once
#include <cstdint>

namespace talvenor::engine {

// The clock the frame loop advances. Game code reads it; only the Runtime writes it.
struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;

    float deltaTime = 0;          // seconds of this frame (the fixed step inside FixedUpdate)
    float unscaledFrameTime = 0;  // seconds of this frame, even inside FixedUpdate
    float fixedDeltaTime = kFixedDeltaTime;
    double time = 0;                  // game seconds since the runtime started, at this frame
    double fixedTime = 0;             // seconds of fixed steps run so far
    double realtimeSinceStartup = 0;  // wall seconds (frame clock in the harness)
    int64_t frameCount = 0;           // frames begun so far; the first frame is 1
    int64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

}  // namespace talvenor::engine
