#pragma once
#include <chrono>

namespace talvenor::platform {

// Holds frames to a rate: each frame is given a slot of 1/rate seconds and the loop sleeps out
// what the frame's work left of it. A frame that overran starts the next slot from when it
// ended, so a slow stretch is not followed by a burst of frames catching up.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    // `framesPerSecond` <= 0: no limit (the present, or nothing, paces the loop).
    explicit FramePacer(int framesPerSecond = 60) { SetRate(framesPerSecond); }
    void SetRate(int framesPerSecond);
    bool limited() const { return period_.count() > 0; }
    Clock::duration period() const { return period_; }

    // The moment the frame that began at `frameStart` may end, given that it ended at `now`;
    // `now` or earlier means no sleep. Call once a frame.
    Clock::time_point Deadline(Clock::time_point frameStart, Clock::time_point now);
    // Sleeps until Deadline(frameStart, now()).
    void Wait(Clock::time_point frameStart);

  private:
    Clock::duration period_{0};
    Clock::time_point next_{};
};

}  // namespace talvenor::platform
