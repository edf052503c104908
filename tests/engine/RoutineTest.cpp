/*
 * Drives coroutine routines and delayed calls frame by frame and checks the exact frame, order or
 * count at which they run. Most tests load an empty scene, spawn a behaviour into it, start work
 * on it and advance the harness clock, then read what the routine recorded. A routine runs at once
 * up to its first wait, so counts taken after starting include that first step. The last test uses
 * a bare scheduler without a runtime and sets its clock by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Runtime.h"
#include "engine/Scheduler.h"
#include "tests/harness/Harness.h"

using namespace talvenor::engine;
using talvenor::testing::Harness;

namespace {

// Records the frame on which each step of its routine runs.
class Stepper : public Behaviour {
  public:
    std::vector<int64_t> frames;
    std::vector<int64_t> fixedSteps;
    RoutineId id = 0;

    void Start() override { id = StartRoutine(Run()); }

    // Adds one entry to frames at the start and one after each wait, so the index tells which wait
    // was passed; fixedSteps gets its only entry after the last wait.
    Routine Run() {
        frames.push_back(time().frameCount);
        co_await WaitSeconds(0.4);
        frames.push_back(time().frameCount);
        co_await NextFrame();
        frames.push_back(time().frameCount);
        co_await NextFixedStep();
        frames.push_back(time().frameCount);
        fixedSteps.push_back(time().fixedStepCount);
    }
};

struct Fixture : ::testing::Test {
    Harness h;
    template <typename T>
    T* Spawn(const char* name = "obj") {
        Scene& s = *h.runtime.activeScene();
        return s.AddBehaviour<T>(s.CreateNode(name));
    }
    // Spawn dereferences the active scene, so an empty one must be loaded before the test body
    // runs.
    void SetUp() override {
        h.runtime.RegisterScene("Main", [](Scene&) {});
        h.runtime.LoadScene("Main");
    }
};

}  // namespace

TEST_F(Fixture, RoutineWaitsResumeOnExactFramesAt60Fps) {
    auto* s = Spawn<Stepper>();
    h.Frames(40);
    // Started at frame 1 (t = 1/60). 0.4 s later is t = 25/60: frame 25. The next frame is 26.
    // Fixed steps of 0.02 s: after frame k, floor(k / 1.2) steps have run; the first step after
    // frame 26 (the 22nd) runs during frame 27.
    ASSERT_EQ(s->frames.size(), 4u);
    EXPECT_EQ(s->frames[0], 1);
    EXPECT_EQ(s->frames[1], 25);
    EXPECT_EQ(s->frames[2], 26);
    EXPECT_EQ(s->frames[3], 27);
    EXPECT_EQ(s->fixedSteps[0], 22);
}

TEST_F(Fixture, FixedStepsFollowAccruedTime) {
    h.Frames(60);
    EXPECT_EQ(h.runtime.time().fixedStepCount, 50);  // one second of 0.02 s steps
    // 2 s at 0.02 s a step adds 100 steps to the 50 already run.
    h.Frame(2.0f);                                   // a long frame catches up at once
    EXPECT_EQ(h.runtime.time().fixedStepCount, 150);
}

namespace {
class Waiter : public Behaviour {
  public:
    bool flag = false;
    int resumed = 0;
    Routine WaitForFlag() {
        // The predicate reads flag through this, so the behaviour must outlive the wait.
        co_await WaitUntil([this] { return flag; });
        ++resumed;
    }
    // The log is taken by reference and used again after the wait, so the caller's vector must
    // still exist when the routine resumes.
    Routine Child(std::vector<int>& log) {
        log.push_back(1);
        co_await NextFrame();
        log.push_back(2);
    }
    Routine Parent(std::vector<int>& log) {
        log.push_back(0);
        co_await Child(log);
        log.push_back(3);
    }
    Routine Forever(int& ticks) {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
};
}  // namespace

TEST_F(Fixture, WaitUntilResumesTheFrameThePredicateHolds) {
    auto* w = Spawn<Waiter>();
    h.Frames(1);
    w->StartRoutine(w->WaitForFlag());
    h.Frames(5);
    EXPECT_EQ(w->resumed, 0);
    w->flag = true;
    h.Frames(1);
    EXPECT_EQ(w->resumed, 1);
}

TEST_F(Fixture, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    auto* w = Spawn<Waiter>();
    h.Frames(1);
    std::vector<int> log;
    w->StartRoutine(w->Parent(log));
    // Parent and child have both run up to the child's wait before StartRoutine returns.
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    h.Frames(1);
    // One frame is enough for both: the child resumes and ends, and the parent goes on in that
    // same frame.
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(Fixture, StoppedRoutineAndRoutineOfDestroyedOwnerNeverResume) {
    auto* a = Spawn<Waiter>("a");
    auto* b = Spawn<Waiter>("b");
    h.Frames(1);
    int ticksA = 0, ticksB = 0;
    RoutineId id = a->StartRoutine(a->Forever(ticksA));
    b->StartRoutine(b->Forever(ticksB));
    h.Frames(3);
    // One tick when started, then one for each of the 3 frames.
    EXPECT_EQ(ticksA, 4);
    EXPECT_EQ(ticksB, 4);

    a->StopRoutine(id);
    // Routine b is never stopped by hand; destroying its node is what must end it.
    h.runtime.activeScene()->Destroy(b->node());
    h.Frames(5);
    EXPECT_EQ(ticksA, 4);
    EXPECT_EQ(ticksB, 4);
    EXPECT_EQ(h.runtime.scheduler().RunningCount(), 0u);
}

TEST_F(Fixture, DelayedCallsFireInTimeOrderAtTheirFrames) {
    auto* w = Spawn<Waiter>();
    h.Frames(1);  // t = 1/60
    std::vector<std::pair<char, int64_t>> fired;
    auto rec = [&](char c) {
        // c is copied because it is a parameter of rec and is gone by the time the call fires.
        return [&, c] { fired.push_back({c, h.runtime.time().frameCount}); };
    };
    w->Invoke(rec('a'), 0.5);
    w->Invoke(rec('b'), 0.1);
    w->Invoke(rec('c'), 0.3);
    h.Frames(40);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0], std::make_pair('b', int64_t{7}));   // 1/60 + 0.1 = 7/60
    EXPECT_EQ(fired[1], std::make_pair('c', int64_t{19}));  // 19/60
    EXPECT_EQ(fired[2], std::make_pair('a', int64_t{31}));  // 31/60

    // All due in one long frame: still in time order, not in the order they were asked for.
    fired.clear();
    w->Invoke(rec('x'), 0.9);
    w->Invoke(rec('y'), 0.2);
    w->Invoke(rec('z'), 0.5);
    h.Frame(1.0f);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0].first, 'y');
    EXPECT_EQ(fired[1].first, 'z');
    EXPECT_EQ(fired[2].first, 'x');
}

TEST_F(Fixture, CancelledAndOwnerlessCalls) {
    auto* w = Spawn<Waiter>();
    h.Frames(1);
    int n = 0;
    // Adds 1 where the repeating call adds 10, so a total of 40 also shows that the cancelled call
    // never ran.
    InvokeId id = w->Invoke([&] { ++n; }, 0.1);
    w->CancelInvoke(id);
    w->InvokeRepeating([&] { n += 10; }, 0.0, 0.1);
    h.Seconds(0.35);
    EXPECT_EQ(n, 40);  // at 0, 0.1, 0.2, 0.3
    w->CancelInvokes();
    h.Seconds(0.5);
    EXPECT_EQ(n, 40);
}

namespace {
Routine EndsAtOnce(int& runs) {
    ++runs;
    // Makes this function a coroutine, though it never waits.
    co_return;
}
Routine EndsAfterAChildThatEndsAtOnce(int& runs) {
    // The child ends without waiting, so the parent reaches its own increment within the same
    // Start, giving 2 runs.
    co_await EndsAtOnce(runs);
    ++runs;
}
Routine WaitsAFrame(int& runs) {
    ++runs;
    co_await NextFrame();
    ++runs;
}
}  // namespace

// A routine that ends inside Start is swept before Start answers; the answer must not come from
// the freed task (the sanitizer build reads freed memory there otherwise).
TEST(SchedulerStart, ARoutineThatEndsInItsFirstStepAnswersZeroAndLeavesNothing) {
    struct Case {
        const char* name;
        bool anotherRunning;
        bool withChild;
    };
    const Case cases[] = {
        {"alone", false, false},
        {"beside a waiting routine", true, false},
        {"through a child that ends at once", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scheduler s;
        int waiting = 0, runs = 0;
        RoutineId other = 0;
        // With another routine still waiting, the zero answer and the sweep must concern only the
        // routine that ended.
        if (c.anotherRunning) other = s.Start(WaitsAFrame(waiting));
        const RoutineId id =
            s.Start(c.withChild ? EndsAfterAChildThatEndsAtOnce(runs) : EndsAtOnce(runs));
        EXPECT_EQ(id, 0u);
        EXPECT_EQ(runs, c.withChild ? 2 : 1);
        EXPECT_EQ(s.RunningCount(), c.anotherRunning ? 1u : 0u);
        if (c.anotherRunning) {
            EXPECT_TRUE(s.IsRunning(other));
            // No runtime drives this scheduler, so the test moves the clock to the next frame
            // itself; the waiting routine then makes its second increment and ends.
            s.SetClock(1.0 / 60, 1, 0);
            s.RunUpdatePhase();
            EXPECT_EQ(waiting, 2);
            EXPECT_EQ(s.RunningCount(), 0u);
        }
    }
}
