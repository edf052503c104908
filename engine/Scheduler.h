#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace talvenor::engine {

using RoutineId = uint64_t;
using InvokeId = uint64_t;

// Runs routines and delayed calls on the frame loop's clock, so a test that advances frames
// sees every wait end on an exact frame. An owner (usually a behaviour) can drop all of its
// routines and calls at once; a dropped routine never resumes.
class Scheduler {
  public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine at once up to its first wait. Returns 0 when it finished in that step.
    RoutineId Start(Routine routine, const void* owner = nullptr);
    void Stop(RoutineId id);
    void StopAll(const void* owner);
    bool IsRunning(RoutineId id) const;
    size_t RunningCount() const;

    InvokeId Invoke(std::function<void()> fn, double seconds, const void* owner = nullptr);
    InvokeId InvokeRepeating(std::function<void()> fn, double delay, double rate,
                             const void* owner = nullptr);
    void CancelInvoke(InvokeId id);
    void CancelInvokes(const void* owner);
    bool IsInvoking(const void* owner) const;
    size_t PendingInvokes() const;

    // Driven by the frame loop.
    void SetClock(double time, int64_t frame, int64_t fixedStep);
    void RunFixedPhase();
    void RunUpdatePhase();

  private:
    struct Task;
    struct Call;
    void Step(Task& task);
    void Sweep();
    bool Due(const Task& task, bool fixedPhase) const;

    std::vector<std::unique_ptr<Task>> tasks_;
    std::vector<Call> calls_;
    uint64_t nextId_ = 1;
    uint64_t nextSeq_ = 1;
    double time_ = 0;
    int64_t frame_ = 0;
    int64_t fixedStep_ = 0;
    int running_ = 0;
};

}  // namespace talvenor::engine
