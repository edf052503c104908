/*
 * Ties routines and delayed calls to the life of the behaviour that starts them: each start passes
 * `this` to the runtime's scheduler as owner, and the destructor ends whatever that owner still
 * has. Time, input and the scheduler are all reached through scene_, which begins as null. The
 * destructor and the two bulk stops check for that; the other calls that go through it need a
 * scene first.
 */
#include "engine/Behaviour.h"

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace talvenor::engine {

Behaviour::~Behaviour() {
    if (scene_) {
        scene_->runtime().scheduler().StopAll(this);
        scene_->runtime().scheduler().CancelInvokes(this);
    }
}

Runtime& Behaviour::runtime() const {
    return scene_->runtime();
}
const Time& Behaviour::time() const {
    return scene_->runtime().time();
}
const InputSnapshot& Behaviour::input() const {
    return scene_->runtime().input();
}
const std::string& Behaviour::name() const {
    return node_->name();
}

bool Behaviour::IsActiveAndEnabled() const {
    // All three must hold; nodeActive_ is a cached flag, so no walk up the node's parents is
    // needed.
    return enabled && !destroyed_ && nodeActive_;
}

RoutineId Behaviour::StartRoutine(Routine r) {
    // Once destroyed, nothing new is scheduled and the answer is 0; Invoke and InvokeRepeating do
    // the same.
    if (destroyed_) return 0;
    return runtime().scheduler().Start(std::move(r), this);
}
void Behaviour::StopRoutine(RoutineId id) {
    runtime().scheduler().Stop(id);
}
void Behaviour::StopAllRoutines() {
    if (scene_) runtime().scheduler().StopAll(this);
}
bool Behaviour::IsRoutineRunning(RoutineId id) const {
    return runtime().scheduler().IsRunning(id);
}

InvokeId Behaviour::Invoke(std::function<void()> fn, double seconds) {
    if (destroyed_) return 0;
    return runtime().scheduler().Invoke(std::move(fn), seconds, this);
}
InvokeId Behaviour::InvokeRepeating(std::function<void()> fn, double delay, double rate) {
    if (destroyed_) return 0;
    return runtime().scheduler().InvokeRepeating(std::move(fn), delay, rate, this);
}
void Behaviour::CancelInvoke(InvokeId id) {
    runtime().scheduler().CancelInvoke(id);
}
void Behaviour::CancelInvokes() {
    if (scene_) runtime().scheduler().CancelInvokes(this);
}
bool Behaviour::IsInvoking() const {
    return runtime().scheduler().IsInvoking(this);
}

}  // namespace talvenor::engine
