#include "platform/sdl/FramePacer.h"

#include <thread>

namespace talvenor::platform {

void FramePacer::SetRate(int framesPerSecond) {
    period_ = framesPerSecond > 0 ? std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(1.0 / framesPerSecond))
                                  : Clock::duration{0};
    next_ = {};
}

FramePacer::Clock::time_point FramePacer::Deadline(Clock::time_point frameStart,
                                                   Clock::time_point now) {
    if (!limited()) return now;
    // Slots follow each other so that the sleeps' small oversleeps do not slow the rate down;
    // a frame that began far from where its slot was (the first frame, or one after a pause)
    // starts a new series.
    const bool series = next_ != Clock::time_point{} && frameStart - next_ <= period_ &&
                        next_ - frameStart <= period_;
    next_ = series ? next_ + period_ : frameStart + period_;
    // An overrun: the next slot begins when this frame ended.
    if (next_ < now) next_ = now;
    return next_;
}

void FramePacer::Wait(Clock::time_point frameStart) {
    const Clock::time_point now = Clock::now();
    const Clock::time_point until = Deadline(frameStart, now);
    if (until > now) std::this_thread::sleep_until(until);
}

}  // namespace talvenor::platform
