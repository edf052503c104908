/*
 * Runs the game frame by frame and swaps scenes. Each frame advances the clock, finds the element
 * under the pointer and then takes the persistent scene before the active one through every phase.
 * A load asked for during a frame is held back until the end, so the scene pointers and nodes in
 * use stay valid throughout.
 */
#include "engine/Runtime.h"

#include "engine/Log.h"

namespace talvenor::engine {

namespace {
// Fixed steps run while at least one full step has accrued; the slack keeps summed frame
// times such as 3 x 1/60 from missing a step by a rounding error.
constexpr double kStepSlack = 1e-9;
}  // namespace

Runtime::Runtime() {
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
}

Runtime::~Runtime() {
    // The scheduler is declared after the scenes and so goes before persistent_ does; emptying
    // both here lets behaviours leave it while it exists. The active scene goes first, with the
    // persistent one still intact.
    if (active_) active_->DestroyAll();
    active_.reset();
    persistent_->DestroyAll();
}

void Runtime::SetScreenSize(float w, float h) {
    camera_.SetScreenSize(w, h);
    canvasSpace_.SetScreenSize(w, h);
}

void Runtime::RegisterScene(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

void Runtime::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Errorf("Scene not found: {}", name);
        return;
    }
    if (inFrame_) {
        // A later request in the same frame replaces this one.
        pendingLoad_ = name;
    } else {
        DoLoadScene(name);
    }
}

void Runtime::DoLoadScene(const std::string& name) {
    if (active_) {
        active_->DestroyAll();
        active_.reset();
    }
    // Both may point at nodes just freed.
    pointerOver_ = nullptr;
    pressedOn_ = nullptr;
    // Set before the builder runs, so activeScene() already gives the new scene.
    active_ = std::make_unique<Scene>(*this, name);
    builders_.at(name)(*active_);
}

void Runtime::Frame(float dt, double realtimeSinceStartup) {
    inFrame_ = true;
    dt *= timeScale;
    time_.frameCount++;
    time_.deltaTime = dt;
    time_.unscaledFrameTime = dt;
    time_.time += dt;
    time_.realtimeSinceStartup = realtimeSinceStartup;
    scheduler_.SetClock(time_.time, time_.frameCount, time_.fixedStepCount);

    // Which interface element the pointer is on, before anyone reacts to the press.
    pointerOver_ = active_ ? active_->RaycastCanvas(input_.pointerPosition) : nullptr;
    // Holds until the end of the release frame, so a button can still compare it when the pointer
    // comes up.
    if (input_.pointerPressed) pressedOn_ = pointerOver_;

    Scene* scenes[2] = {persistent_.get(), active_.get()};
    for (Scene* s : scenes)
        if (s) s->StartPending();

    fixedAccumulator_ += dt;
    // With a step of 0.02 and 0.05 accrued, two steps run and 0.01 carries over to the next frame.
    while (fixedAccumulator_ + kStepSlack >= time_.fixedDeltaTime) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.fixedStepCount++;
        for (Scene* s : scenes)
            if (s) s->RunFixedUpdate(time_.fixedDeltaTime);
        // The step count has just risen; routines resumed now must stamp their waits with the new
        // one.
        scheduler_.SetClock(time_.time, time_.frameCount, time_.fixedStepCount);
        scheduler_.RunFixedPhase();
        time_.inFixedStep = false;
        // Back to the frame's own length for the phases after the steps.
        time_.deltaTime = dt;
    }

    // Behaviours added during the fixed steps get Start before their first Update.
    for (Scene* s : scenes)
        if (s) s->StartPending();
    for (Scene* s : scenes)
        if (s) s->RunUpdate(dt);
    for (Scene* s : scenes)
        if (s) s->RunLateUpdate(dt);

    scheduler_.SetClock(time_.time, time_.frameCount, time_.fixedStepCount);
    scheduler_.RunUpdatePhase();

    for (Scene* s : scenes)
        if (s) s->FlushDestroyed();
    if (input_.pointerReleased) pressedOn_ = nullptr;
    inFrame_ = false;

    if (!pendingLoad_.empty()) {
        std::string name;
        // Emptied before loading so the request is served once.
        name.swap(pendingLoad_);
        DoLoadScene(name);
    }
}

}  // namespace talvenor::engine
