#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Routine.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"

namespace talvenor::engine {

class Node;
class Scene;
class Runtime;
struct InputSnapshot;

// A piece of behaviour on a node, ticked by the frame loop while its node is active.
// Routines and delayed calls started through it end with it: once destroyed, none resumes.
class Behaviour {
  public:
    Behaviour() = default;
    virtual ~Behaviour();
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    virtual void Awake() {}  // when added
    virtual void Start() {}  // before its first Update
    // These three, when not overridden, say so on their first call and are not called again.
    virtual void Update(float /*dt*/) { lacks_ |= kLacksUpdate; }
    virtual void FixedUpdate(float /*dt*/) { lacks_ |= kLacksFixedUpdate; }
    virtual void LateUpdate(float /*dt*/) { lacks_ |= kLacksLateUpdate; }
    virtual void OnDestroy() {}
    // Its node stopped being active in the hierarchy (it or a parent was hidden, or destroyed):
    // it will not be ticked until shown again.
    virtual void OnDeactivated() {}

    Node* node() const { return node_; }
    Scene* scene() const { return scene_; }
    Runtime& runtime() const;
    const Time& time() const;
    const InputSnapshot& input() const;
    const std::string& name() const;

    bool enabled = true;
    bool IsActiveAndEnabled() const;

    RoutineId StartRoutine(Routine r);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;
    InvokeId Invoke(std::function<void()> fn, double seconds);
    InvokeId InvokeRepeating(std::function<void()> fn, double delay, double rate);
    void CancelInvoke(InvokeId id);
    void CancelInvokes();
    bool IsInvoking() const;

  private:
    friend class Scene;
    friend class Node;
    Node* node_ = nullptr;
    Scene* scene_ = nullptr;
    static constexpr uint8_t kLacksUpdate = 1, kLacksFixedUpdate = 2, kLacksLateUpdate = 4;
    bool started_ = false;
    bool destroyed_ = false;
    uint8_t lacks_ = 0;
    bool nodeActive_ = false;  // its node's ActiveInHierarchy, kept here for the frame loop
    uint64_t serial_ = 0;      // creation order within the scene
};

}  // namespace talvenor::engine
