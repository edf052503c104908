#include <gtest/gtest.h>

#include "platform/sdl/FramePacer.h"

namespace talvenor::testing {
namespace {

using platform::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// Steps of a frame loop: a frame begins where the last wait ended and works `work` long.
struct Step {
    microseconds work;
    microseconds sleepExpected;  // from the frame's end to its deadline
};

TEST(FramePacerTest, FramesKeepTheirSlotsWhateverTheyCost) {
    FramePacer pacer(50);  // 20 ms slots
    const Clock::time_point t0 = Clock::time_point{} + std::chrono::hours(1);
    const Step steps[] = {
        {milliseconds(5), milliseconds(15)},
        {milliseconds(19), milliseconds(1)},
        {milliseconds(0), milliseconds(20)},
        // An overrun: no sleep, and the next slot begins when it ended (no catching up).
        {milliseconds(45), milliseconds(0)},
        {milliseconds(2), milliseconds(18)},
    };
    Clock::time_point start = t0;
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Clock::time_point end = start + steps[i].work;
        const Clock::time_point until = pacer.Deadline(start, end);
        EXPECT_EQ(std::chrono::duration_cast<microseconds>(until - end), steps[i].sleepExpected)
            << "frame " << i;
        start = std::max(until, end);
    }
}

TEST(FramePacerTest, OversleepingDoesNotSlowTheRateDown) {
    FramePacer pacer(60);
    Clock::time_point start = Clock::time_point{} + std::chrono::hours(1);
    const Clock::time_point first = start;
    for (int i = 0; i < 600; ++i) {
        const Clock::time_point until = pacer.Deadline(start, start + milliseconds(3));
        start = until + microseconds(300);  // every sleep wakes a little late
    }
    // 600 frames at 60 a second take ten seconds, plus at most one late wake-up.
    const auto took = std::chrono::duration_cast<milliseconds>(start - first);
    EXPECT_GE(took.count(), 10000);
    EXPECT_LE(took.count(), 10001);
}

TEST(FramePacerTest, NoRateMeansNoSleepAndAPauseStartsAFreshSeries) {
    FramePacer none(0);
    const Clock::time_point t = Clock::time_point{} + std::chrono::hours(1);
    EXPECT_FALSE(none.limited());
    EXPECT_EQ(none.Deadline(t, t + milliseconds(1)), t + milliseconds(1));

    FramePacer pacer(100);
    EXPECT_EQ(pacer.Deadline(t, t + milliseconds(1)), t + milliseconds(10));
    // The next frame comes a second later (the loop was held up elsewhere): a full slot again,
    // not a deadline long past.
    const Clock::time_point later = t + std::chrono::seconds(1);
    EXPECT_EQ(pacer.Deadline(later, later + milliseconds(1)), later + milliseconds(10));
}

}  // namespace
}  // namespace talvenor::testing
