/*
 * Steps coroutines and fires delayed calls against the time last given to SetClock, so the clock
 * must be set before a phase runs. Start runs a routine to its first wait; after that each phase
 * asks Due and hands the ready ones to Step, and the update phase then fires the delayed calls.
 * Stopping and cancelling only mark an entry, and Sweep frees the marked ones once no routine is
 * being stepped.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Log.h"

namespace talvenor::engine {

namespace detail {
RoutineClock& CurrentRoutineClock() {
    static RoutineClock clock;
    return clock;
}
}  // namespace detail

namespace {
// Waits end when the clock reaches them; the slack absorbs the rounding of summed frame times
// (24 frames of 1/60 s must end a 0.4 s wait).
constexpr double kTimeSlack = 1e-6;
}  // namespace

struct Scheduler::Task {
    RoutineId id;
    const void* owner;
    std::vector<Routine::Handle> stack;  // innermost routine last
    bool stopped = false;

    // The task owns the coroutine frames on its stack. Children go first, since a child may still
    // refer to objects in its parent's frame.
    ~Task() {
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) it->destroy();
    }
};

struct Scheduler::Call {
    InvokeId id;
    const void* owner;
    double due;
    uint64_t seq;
    double rate;  // > 0 repeats
    int64_t scheduledFrame;
    std::function<void()> fn;
    bool cancelled = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::SetClock(double time, int64_t frame, int64_t fixedStep) {
    time_ = time;
    frame_ = frame;
    fixedStep_ = fixedStep;
}

RoutineId Scheduler::Start(Routine routine, const void* owner) {
    if (!routine) return 0;
    auto task = std::make_unique<Task>();
    task->id = nextId_++;
    task->owner = owner;
    task->stack.push_back(routine.Release());
    Task* raw = task.get();
    tasks_.push_back(std::move(task));
    Step(*raw);
    // A routine stopped during its own first step still gets its id back, though it no longer
    // runs; 0 means finished.
    if (raw->stack.empty() || raw->stopped) {
        // Read everything the answer needs first: the sweep frees the task.
        const RoutineId id = raw->stack.empty() ? 0 : raw->id;
        raw->stopped = true;
        if (running_ == 0) Sweep();
        return id;
    }
    return raw->id;
}

// Resumes the innermost routine and carries on through finished and newly awaited children until
// one has to wait or the task is stopped. running_ is a count because a routine may call Start,
// which nests another Step.
void Scheduler::Step(Task& task) {
    ++running_;
    auto& clock = detail::CurrentRoutineClock();
    while (!task.stack.empty() && !task.stopped) {
        Routine::Handle top = task.stack.back();
        clock = {time_, frame_, fixedStep_};
        top.promise().wait = {};
        top.resume();
        if (task.stopped) break;
        if (top.done()) {
            // A failure ends only this routine: it is logged, and the parent goes on as after a
            // normal finish.
            if (top.promise().error) {
                try {
                    std::rethrow_exception(top.promise().error);
                } catch (const std::exception& e) {
                    Log::Errorf("Routine failed: {}", e.what());
                } catch (...) {
                    Log::Error("Routine failed with an unknown exception");
                }
            }
            top.destroy();
            task.stack.pop_back();
            continue;  // the parent resumes in the same step
        }
        auto& wait = top.promise().wait;
        if (wait.kind == RoutineWait::Kind::Child) {
            // The child's handle moves onto the stack, which now owns it, and the loop starts it
            // in this same step.
            task.stack.push_back(Routine::Handle::from_address(wait.child.address()));
            wait.child = {};
            continue;
        }
        break;
    }
    --running_;
}

bool Scheduler::Due(const Task& task, bool fixedPhase) const {
    if (task.stopped || task.stack.empty()) return false;
    const RoutineWait& w = task.stack.back().promise().wait;
    switch (w.kind) {
        case RoutineWait::Kind::FixedStep:
            return fixedPhase && fixedStep_ >= w.untilFixedStep;
        case RoutineWait::Kind::Seconds:
            // The frame test makes even a wait of zero seconds last into a later frame. With the
            // slack, a wait until 0.4 ends at 0.3999995.
            return !fixedPhase && frame_ > w.sinceFrame && time_ + kTimeSlack >= w.untilTime;
        case RoutineWait::Kind::Frames:
            return !fixedPhase && frame_ > w.sinceFrame;
        case RoutineWait::Kind::Until:
            return !fixedPhase && frame_ > w.sinceFrame && (!w.predicate || w.predicate());
        case RoutineWait::Kind::Ready:
            return !fixedPhase;
        case RoutineWait::Kind::Child:
            return false;
    }
    return false;
}

void Scheduler::RunFixedPhase() {
    // Index loop: routines started during this phase are appended and looked at too.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        if (Due(*tasks_[i], true)) Step(*tasks_[i]);
    }
    Sweep();
}

void Scheduler::RunUpdatePhase() {
    for (size_t i = 0; i < tasks_.size(); ++i) {
        if (Due(*tasks_[i], false)) Step(*tasks_[i]);
    }

    // Delayed calls in time order; a call scheduled while firing waits for a later frame.
    std::vector<size_t> due;
    for (size_t i = 0; i < calls_.size(); ++i) {
        const Call& c = calls_[i];
        if (!c.cancelled && c.scheduledFrame < frame_ && time_ + kTimeSlack >= c.due)
            due.push_back(i);
    }
    std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        if (calls_[a].due != calls_[b].due) return calls_[a].due < calls_[b].due;
        return calls_[a].seq < calls_[b].seq;
    });
    // Ids replace indexes from here on: a callback may add calls, or stop a routine and so trigger
    // Sweep, and either can move the elements of calls_.
    std::vector<InvokeId> ids;
    ids.reserve(due.size());
    for (size_t i : due) ids.push_back(calls_[i].id);
    for (InvokeId id : ids) {
        auto it =
            std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.id == id; });
        if (it == calls_.end() || it->cancelled) continue;
        // The function is copied and the entry updated before the call, because `it` may dangle
        // once the callback runs. A repeat counts from its due time, not from now: due at 1.0 with
        // rate 0.5 and fired at 1.02, it is next due at 1.5.
        std::function<void()> fn = it->fn;
        if (it->rate > 0) {
            it->due += it->rate;
        } else {
            it->cancelled = true;
        }
        fn();
    }
    Sweep();
}

// Freeing tasks during a step could destroy the coroutine that is executing, so marked entries
// stay until a later Sweep.
void Scheduler::Sweep() {
    if (running_ > 0) return;
    std::erase_if(tasks_,
                  [](const std::unique_ptr<Task>& t) { return t->stopped || t->stack.empty(); });
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

void Scheduler::Stop(RoutineId id) {
    for (auto& t : tasks_)
        if (t->id == id) t->stopped = true;
    Sweep();
}

void Scheduler::StopAll(const void* owner) {
    for (auto& t : tasks_)
        if (t->owner == owner) t->stopped = true;
    Sweep();
}

bool Scheduler::IsRunning(RoutineId id) const {
    for (const auto& t : tasks_)
        if (t->id == id) return !t->stopped && !t->stack.empty();
    return false;
}

size_t Scheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) {
        return !t->stopped && !t->stack.empty();
    }));
}

InvokeId Scheduler::Invoke(std::function<void()> fn, double seconds, const void* owner) {
    return InvokeRepeating(std::move(fn), seconds, 0, owner);
}

InvokeId Scheduler::InvokeRepeating(std::function<void()> fn, double delay, double rate,
                                    const void* owner) {
    // A negative delay counts as zero, and the recorded frame holds back even that call until a
    // later frame. At time 2.0 a delay of 0.5 is due at 2.5.
    Call c{nextId_++, owner, time_ + std::max(0.0, delay), nextSeq_++, rate, frame_, std::move(fn)};
    calls_.push_back(std::move(c));
    return calls_.back().id;
}

// RunUpdatePhase checks the mark again before each call, so one callback can cancel another that
// is due in the same frame.
void Scheduler::CancelInvoke(InvokeId id) {
    for (auto& c : calls_)
        if (c.id == id) c.cancelled = true;
}

void Scheduler::CancelInvokes(const void* owner) {
    for (auto& c : calls_)
        if (c.owner == owner) c.cancelled = true;
}

bool Scheduler::IsInvoking(const void* owner) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.owner == owner; });
}

size_t Scheduler::PendingInvokes() const {
    return static_cast<size_t>(
        std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; }));
}

}  // namespace talvenor::engine
