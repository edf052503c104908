/*
 * Defines the coroutine type for game routines and the objects they can await. Awaiting one
 * records a condition in the routine's promise and suspends; whoever resumes the routine reads
 * that record to decide when to go on. Times and counts are taken from a shared clock at the
 * moment of suspension, so the clock has to be current before a routine runs. A Routine owns its
 * coroutine frame until Release hands the handle on.
 */
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace talvenor::engine {

class Scheduler;

// What a suspended routine waits for; the scheduler reads it after each resume.
struct RoutineWait {
    enum class Kind { Ready, Seconds, Frames, FixedStep, Until, Child };
    Kind kind = Kind::Ready;
    double untilTime = 0;
    // The frame in which the wait began; the Seconds, Frames and Until waits fill it in.
    int64_t sinceFrame = 0;
    int64_t untilFixedStep = 0;
    std::function<bool()> predicate;
    // Comes from Release, so no Routine object will destroy this frame any more. The handle is
    // untyped because the promise type is declared further down.
    std::coroutine_handle<> child;
};

// A coroutine run by the Scheduler: `co_await WaitSeconds(0.4)`, `co_await NextFrame()`,
// `co_await NextFixedStep()`, `co_await WaitUntil(pred)`, or `co_await OtherRoutine()` to run a
// nested routine to its end.
class [[nodiscard]] Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // The body doesn't start until the first resume, so anything passed by reference must live
        // at least that long.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Staying suspended at the end keeps the frame alive, so that done() and the stored error
        // can still be read. The frame must then be destroyed explicitly.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Kept in the promise instead of escaping through resume().
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            // Emptying the source leaves one owner, so the frame is destroyed once.
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // The caller takes over the duty to destroy the frame.
    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(Handle parent) noexcept {
        parent.promise().wait.kind = RoutineWait::Kind::Child;
        // Releasing leaves the awaited object empty, so its destructor can't destroy the child's
        // frame.
        parent.promise().wait.child = Release();
    }
    void await_resume() const noexcept {}

  private:
    Handle handle_;
};

namespace detail {
// The clock values the awaiters stamp into a wait; set by the Scheduler before each resume.
struct RoutineClock {
    double time = 0;
    int64_t frame = 0;
    int64_t fixedStep = 0;
};
RoutineClock& CurrentRoutineClock();
}  // namespace detail

struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& w = h.promise().wait;
        w.kind = RoutineWait::Kind::Seconds;
        // An absolute time: at 10.0, a wait of 0.4 ends at 10.4. Even zero seconds suspends, as
        // await_ready is false.
        w.untilTime = detail::CurrentRoutineClock().time + seconds;
        w.sinceFrame = detail::CurrentRoutineClock().frame;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& w = h.promise().wait;
        w.kind = RoutineWait::Kind::Frames;
        w.sinceFrame = detail::CurrentRoutineClock().frame;
    }
    void await_resume() const noexcept {}
};

struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& w = h.promise().wait;
        w.kind = RoutineWait::Kind::FixedStep;
        // During step 7 this asks for step 8, so the routine can't continue within the step it is
        // in.
        w.untilFixedStep = detail::CurrentRoutineClock().fixedStep + 1;
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        auto& w = h.promise().wait;
        w.kind = RoutineWait::Kind::Until;
        // Moved into the promise and not tested here, so a condition that already holds still
        // suspends once. Whatever it captures must outlive the wait.
        w.predicate = std::move(predicate);
        w.sinceFrame = detail::CurrentRoutineClock().frame;
    }
    void await_resume() const noexcept {}
};

}  // namespace talvenor::engine
