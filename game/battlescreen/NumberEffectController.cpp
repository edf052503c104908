/*
 * Shows a number that rises from one marker to another, holds and fades. The work is split in two:
 * the routine Run decides when each phase begins, and Update does the movement and the fading
 * frame by frame. They talk through two flags: Run sets moving and waits until Update clears it on
 * arrival, then raises fading_ for the length of the fade. StartNumberEffect can be called at any
 * time and begins again from the start.
 */
#include "game/battlescreen/NumberEffectController.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace talvenor::game {

namespace {
void SetTextColor(engine::Node* n, engine::Color c) {
    if (n) n->color = c;
}
void SetTextString(engine::Node* n, const std::string& s) {
    if (auto* t = n ? n->ShapeAs<engine::TextShape>() : nullptr) t->text = s;
}
}  // namespace

// All five texts get the same string, since the four copies outline the main one only if they
// match it.
void NumberEffectController::SetNumber(int32_t number) {
    const std::string s = std::to_string(number);
    for (engine::Node* t :
         {textNumberMain, textNumberLeft, textNumberRight, textNumberHigher, textNumberLower})
        SetTextString(t, s);
}

void NumberEffectController::StartNumberEffect(int32_t number, NUMBER_EFFECT num_effect,
                                               float wait_sec) {
    // A new number replaces one still on its way.
    StopAllRoutines();
    // A stopped Run never reaches the lines that clear its flags. Left set, they would let Update
    // move or fade the new number during its wait.
    moving = false;
    fading_ = false;
    SetTextColor(textNumberMain,
                 num_effect == NUMBER_EFFECT::RECOVERY ? recoveryColor : damageColor);
    for (engine::Node* t : {textNumberLeft, textNumberRight, textNumberHigher, textNumberLower})
        SetTextColor(t, backTextColor);
    SetNumber(number);
    StartRoutine(Run(wait_sec));
}

engine::Routine NumberEffectController::Run(float wait_sec) {
    engine::Log::Info("Processing number effect");
    if (wait_sec > 0) co_await engine::WaitSeconds(wait_sec);
    if (numberObject == nullptr) co_return;
    // The previous run left the number at the destination, so each run puts it back before showing
    // it.
    if (initialPosObj) numberObject->localPosition = initialPosObj->localPosition;
    SetAlpha(1);
    numberObject->SetActive(true);
    d_time = 0;
    moving = true;
    co_await engine::WaitUntil([this] { return !moving; });
    co_await engine::WaitSeconds(kHoldSecs);
    engine::Log::Info("Number text fading");
    fading_ = true;
    co_await engine::WaitSeconds(kFadeSecs);
    fading_ = false;
    numberObject->SetActive(false);
    // The node is already hidden, so the return to full alpha is not seen.
    SetAlpha(1);
}

void NumberEffectController::SetAlpha(float a) {
    alpha_ = a;
    if (numberObject) numberObject->color.a = a;
}

void NumberEffectController::Update(float dt) {
    if (numberObject == nullptr) return;
    if (moving) {
        d_time += dt;
        vec3 = numberObject->localPosition;
        // Without a destination marker the target is the current height, so the rise ends on the
        // first step and Run goes on to the hold.
        const float destY = destPosObj ? destPosObj->localPosition.y : vec3.y;
        new_y = vec3.y + kRiseSpeed * dt;
        // Clamping stops an overshoot. At 0.02 seconds a frame a step is 13 units, so a rise from
        // 0 to 30 goes 13, 26, 30. A destination below the start is reached in one jump. Only y
        // changes; the destination's x is not used.
        if (new_y >= destY) {
            new_y = destY;
            moving = false;
        }
        vec3.y = new_y;
        numberObject->localPosition = vec3;
    }
    if (fading_) SetAlpha(std::max(0.0f, alpha_ - dt / kFadeSecs));
}

NumberEffectController* NumberEffectController::Build(engine::Scene& scene, engine::Node* parent,
                                                      const std::string& name, engine::Vec3 initial,
                                                      engine::Vec3 dest, float fontSize,
                                                      int order) {
    engine::Node* holder = scene.CreateNode(name, parent);
    auto* fx = scene.AddBehaviour<NumberEffectController>(holder);
    engine::Node* number = scene.CreateNode(name + "Text", holder);
    number->localPosition = initial;
    fx->numberObject = number;
    // The markers are siblings of the number, not its children, so they stay put while it moves
    // and their local positions can be compared with its own.
    fx->initialPosObj = scene.CreateNode(name + "Initial", holder);
    fx->initialPosObj->localPosition = initial;
    fx->destPosObj = scene.CreateNode(name + "Dest", holder);
    fx->destPosObj->localPosition = dest;
    // The outline is about a twentieth of the figure, thick enough to read at either scale.
    const float o = std::max(2.0f, fontSize / 20);
    auto text = [&](const std::string& n, engine::Vec3 at, int z) {
        engine::Node* t = scene.CreateNode(n, number);
        t->localPosition = at;
        engine::TextShape s;
        s.fontSize = fontSize;
        s.bold = true;
        t->shape = s;
        t->order = order + z;
        return t;
    };
    fx->textNumberLeft = text("Left", {-o, 0, 0}, 0);
    fx->textNumberRight = text("Right", {o, 0, 0}, 0);
    fx->textNumberHigher = text("Higher", {0, o, 0}, 0);
    fx->textNumberLower = text("Lower", {0, -o, 0}, 0);
    // One order higher than the copies, so that the coloured figure is drawn over its outline.
    fx->textNumberMain = text("Main", {0, 0, 0}, 1);
    number->SetActive(false);
    return fx;
}

}  // namespace talvenor::game
