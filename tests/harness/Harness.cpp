/*
 * Turns test calls into input snapshots and runs the runtime on them frame by frame. Taps, drags,
 * keys, text and plain waiting end in Step, which moves the audio and real-time clocks along with
 * the frame it runs. Each snapshot starts empty, so a press or key lasts only as long as frames
 * are sent with it, while the pointer position is carried over by hand. A press by name looks its
 * target up first and then becomes an ordinary tap.
 */
#include "tests/harness/Harness.h"

#include "engine/ui/Button.h"
#include "engine/ui/PressTarget.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WidgetUtil.h"

namespace talvenor::testing {

using engine::InputSnapshot;
using engine::Vec2;

// The runtime is handed the addresses of this object's own fakes before any scene is loaded. `fps`
// must be above zero: 60 gives steps of about 0.0167 s.
Harness::Harness(float fps, float screenW, float screenH)
    : frameSeconds_(1.0f / fps), screenSize_{screenW, screenH} {
    runtime.SetScreenSize(screenW, screenH);
    runtime.Provide<engine::IAudio>(&audio);
    runtime.Provide<engine::ITextLayout>(&textLayout);
    runtime.Provide<engine::ITextEntry>(&textEntry);
    runtime.Provide<engine::IDeviceInfo>(&device);
    runtime.Provide<engine::IRandom>(&random);
}

// The input is set before the frame so that this same frame reacts to it. Real time is summed
// here, apart from the game time the runtime keeps.
void Harness::Step(const InputSnapshot& in, float dt) {
    realSeconds_ += dt;
    audio.Advance(dt);
    runtime.SetInput(in);
    runtime.Frame(dt, realSeconds_);
}

void Harness::Frame(float dt) {
    InputSnapshot in;
    // Without this the pointer would jump back to the snapshot's default position on an idle
    // frame.
    in.pointerPosition = runtime.input().pointerPosition;
    Step(in, dt);
}

// `key` picks the snapshot's flag to set. No release is sent: the key is up again on the next
// step, whose snapshot lacks the flag.
void Harness::HoldKey(bool InputSnapshot::*key, int frames) {
    for (int i = 0; i < frames; ++i) {
        InputSnapshot in;
        in.pointerPosition = runtime.input().pointerPosition;
        in.*key = true;
        Step(in, frameSeconds_);
    }
}

void Harness::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame(frameSeconds_);
}

void Harness::Seconds(double seconds) {
    // The small margin keeps a sum of steps that rounds just short of the end from costing one
    // more frame.
    const double end = runtime.time().time + seconds - 1e-9;
    while (runtime.time().time < end) Frame(frameSeconds_);
}

engine::Node* Harness::Find(const std::string& name) const {
    engine::Scene* s = runtime.activeScene();
    return s ? s->Find(name) : nullptr;
}

Vec2 Harness::ScreenPointOf(const engine::Node& node) const {
    return engine::ScreenPointOf(runtime, node);
}

void Harness::TapScreen(Vec2 screen, double holdSeconds) {
    InputSnapshot down;
    down.pointerPosition = screen;
    down.pointerPressed = down.pointerHeld = true;
    down.touches.push_back({0, engine::TouchPhase::Began, screen});
    Step(down, frameSeconds_);
    // The frame between the last held step and the release is taken off the hold. At 60 fps, 0.05
    // s gives the press, two held frames and the release, three steps after the press.
    const double until = runtime.time().time + holdSeconds - frameSeconds_;
    while (runtime.time().time < until - 1e-9) {
        InputSnapshot held;
        held.pointerPosition = screen;
        held.pointerHeld = true;
        held.touches.push_back({0, engine::TouchPhase::Stationary, screen});
        Step(held, frameSeconds_);
    }
    InputSnapshot up;
    up.pointerPosition = screen;
    up.pointerReleased = true;
    up.touches.push_back({0, engine::TouchPhase::Ended, screen});
    Step(up, frameSeconds_);
}

void Harness::TapWorld(Vec2 world, double holdSeconds) {
    // The point is converted once, so a camera that moves during the hold doesn't shift the
    // finger.
    TapScreen(runtime.camera().WorldToScreen(world), holdSeconds);
}

bool Harness::Press(const std::string& nodeName) {
    const engine::PressTarget target = engine::FindPressTarget(runtime, nodeName);
    // The pointer moves there even when the element turns out to be covered.
    if (target.located) runtime.SetInput(InputSnapshot{.pointerPosition = target.screen});
    // A refused press returns before any frame runs, so game time stands still.
    if (!target.ok()) {
        lastError_ = target.error;
        return false;
    }
    TapScreen(target.screen);
    lastError_.clear();
    return true;
}

void Harness::Drag(Vec2 from, Vec2 to, double seconds) {
    InputSnapshot down;
    down.pointerPosition = from;
    down.pointerPressed = down.pointerHeld = true;
    down.touches.push_back({0, engine::TouchPhase::Began, from});
    Step(down, frameSeconds_);
    // A part frame is dropped: 0.11 s at 60 fps is 6.6 frames, so 6 moves. Even zero seconds gets
    // one move, and the last move lands exactly on `to`.
    const int steps = std::max(1, static_cast<int>(seconds / frameSeconds_));
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        InputSnapshot mv;
        mv.pointerPosition = from + (to - from) * t;
        mv.pointerHeld = true;
        mv.touches.push_back({0, engine::TouchPhase::Moved, mv.pointerPosition});
        Step(mv, frameSeconds_);
    }
    InputSnapshot up;
    up.pointerPosition = to;
    up.pointerReleased = true;
    up.touches.push_back({0, engine::TouchPhase::Ended, to});
    Step(up, frameSeconds_);
}

void Harness::Type(const std::string& text) {
    InputSnapshot in;
    in.pointerPosition = runtime.input().pointerPosition;
    in.textTyped = text;
    // As the platform reports a commit: the composition, if any, ends with it.
    in.compositionChanged = true;
    Step(in, frameSeconds_);
}

void Harness::Compose(const std::string& text) {
    InputSnapshot in;
    in.pointerPosition = runtime.input().pointerPosition;
    // The flag makes an empty string mean that the composition ended, not that nothing happened.
    in.compositionChanged = true;
    in.textComposition = text;
    Step(in, frameSeconds_);
}

void Harness::Wheel(float amount) {
    InputSnapshot in;
    in.pointerPosition = runtime.input().pointerPosition;
    in.wheel = amount;
    Step(in, frameSeconds_);
}

}  // namespace talvenor::testing
