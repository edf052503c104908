#pragma once
#include <functional>
#include <string>

#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "tests/harness/Fakes.h"

namespace talvenor::testing {

// The runtime with no window: a fixed frame clock, fake audio, text layout and device, a
// scripted random source, and helpers that act as a player would (tap, press a named
// button, drag) and advance time by frames or seconds.
class Harness {
  public:
    explicit Harness(float fps = 60, float screenW = 540, float screenH = 960);

    FakeAudio audio;
    FakeTextLayout textLayout;
    FakeTextEntry textEntry;
    FakeDeviceInfo device;
    engine::ScriptedRandom random{1};
    // After the services it is given: its scene's behaviours may still use them when it ends.
    engine::Runtime runtime;

    float frameSeconds() const { return frameSeconds_; }
    void SetFrameSeconds(float dt) { frameSeconds_ = dt; }

    // Advances with no input.
    void Frames(int n);
    void Frame(float dt);
    // Advances whole frames until at least `seconds` of game time have passed.
    void Seconds(double seconds);

    engine::Scene& scene() { return *runtime.activeScene(); }
    engine::Node* Find(const std::string& name) const;

    // Taps at a screen point: pressed on one frame, held for `holdSeconds`, released.
    void TapScreen(engine::Vec2 screen, double holdSeconds = 0.05);
    void TapWorld(engine::Vec2 world, double holdSeconds = 0.05);
    // Taps the centre of the named interface node as a player would. Fails (returns false,
    // with the reason in lastError()) when it is missing, hidden or not interactable.
    bool Press(const std::string& nodeName);
    void Drag(engine::Vec2 fromScreen, engine::Vec2 toScreen, double seconds);
    // Commits text as a keyboard or an input method does.
    void Type(const std::string& text);
    // The input method's composition as it stands now ("" ends it without a commit).
    void Compose(const std::string& text);
    void Wheel(float amount);
    // A key down for `frames` frames (Escape, Enter: one frame is one press).
    void HoldKey(bool engine::InputSnapshot::*key, int frames = 1);
    engine::Vec2 ScreenPointOf(const engine::Node& node) const;
    // A screen point, on a grid `step` points apart, where a tap would reach a world object
    // with a B that `wanted` accepts: no panel over the point, and that object the nearest B
    // under it (the one the game's hit test hands a tap).
    template <class B>
    bool FindOnScreen(const std::function<bool(B&)>& wanted, engine::Vec2& at, float step = 12);
    const std::string& lastError() const { return lastError_; }

  private:
    void Step(const engine::InputSnapshot& in, float dt);
    float frameSeconds_;
    engine::Vec2 screenSize_;
    double realSeconds_ = 0;
    std::string lastError_;
};

template <class B>
bool Harness::FindOnScreen(const std::function<bool(B&)>& wanted, engine::Vec2& at, float step) {
    for (float y = 20; y < screenSize_.y; y += step)
        for (float x = 10; x < screenSize_.x; x += step) {
            const engine::Vec2 screen{x, y};
            if (scene().RaycastCanvas(screen)) continue;
            const engine::Vec2 world = runtime.camera().ScreenToWorld(screen);
            for (engine::Node* n : scene().HitTestAll(world)) {
                auto* b = n->GetBehaviour<B>();
                if (!b) continue;
                if (wanted(*b)) {
                    at = screen;
                    return true;
                }
                break;
            }
        }
    return false;
}

}  // namespace talvenor::testing
