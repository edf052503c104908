/*
 * Fades nodes by moving an alpha up and down and writing it into the node's colour. The image,
 * sprite and text blinkers each own an AlphaBounce for the motion, while the arrow row only
 * schedules single blinks on its ImageBlinkers from a looping routine.
 */
#include "game/ui/Blinkers.h"

#include "engine/Node.h"

namespace talvenor::game {

namespace {
void SetAlpha(engine::Node* n, float a) {
    n->color.a = a;
    // Texts on an image follow it.
    for (auto& c : n->children())
        if (c->ShapeAs<engine::TextShape>()) c->color.a = a;
}
}  // namespace

// A turn at the top is reported on the step after alpha reached hi, because the bounds are tested
// before the move. A start at hi with factor -1 is not reported.
bool AlphaBounce::Step(float speed, float dt, float lo, float hi) {
    bool turnedAtTop = false;
    if (alpha <= lo) {
        alpha = lo;
        factor = 1;
    } else if (alpha >= hi) {
        if (factor > 0) turnedAtTop = true;
        alpha = hi;
        factor = -1;
    }
    alpha += speed * dt * factor;
    if (alpha > hi) alpha = hi;
    if (alpha < lo) alpha = lo;
    return turnedAtTop;
}

void ImageBlinker::Update(float dt) {
    if (blinking && blinkCount != 0) {
        // A count of -1 is not lowered, so that blinking has no end.
        if (bounce_.Step(blink_speed, dt, min_alpha, max_alpha) && blinkCount > 0) --blinkCount;
        if (blinkCount == 0) bounce_.alpha = max_alpha;
    } else {
        bounce_.alpha = hidden ? 0 : 1;
    }
    SetAlpha(node(), bounce_.alpha);
}

void ImageBlinker::BlinkOn() {
    blinking = true;
    hidden = false;
}

void ImageBlinker::BlinkOff() {
    blinking = false;
}

void ImageBlinker::Hide() {
    blinking = false;
    hidden = true;
}

void ImageBlinker::StartBlinkForCount(int count, float wait_sec) {
    blinking = false;
    hidden = false;
    // A new request replaces the one still waiting, so two calls in a row give one run, with the
    // later count.
    if (pending_) CancelInvoke(pending_);
    pending_ = Invoke(
        [this, count] {
            blinkCount = count;
            bounce_.alpha = max_alpha;
            // Starting at the top and going down makes one count a full dip to min_alpha and back.
            // At speed 2.5 between 1 and 0 that is about 0.4 s each way.
            bounce_.factor = -1;
            blinking = true;
            pending_ = 0;
        },
        wait_sec);
}

void SpriteBlinker::Update(float dt) {
    if (blinking) {
        bounce_.Step(blink_speed, dt, 0, 1);
    } else {
        bounce_.alpha = 1;
    }
    node()->color.a = bounce_.alpha;
}

void TextBlinker::FixedUpdate(float dt) {
    if (blinking) {
        bounce_.Step(blink_speed, dt, 0, 1);
    } else {
        bounce_.alpha = 1;
    }
    node()->color.a = bounce_.alpha;
}

void ArrowBlinker::StartBlinking() {
    StopBlinking();
    running_ = true;
    routine_ = StartRoutine(Loop());
}

void ArrowBlinker::StopBlinking() {
    running_ = false;
    if (routine_) StopRoutine(routine_);
    routine_ = 0;
    for (ImageBlinker* a : arrows) a->Hide();
}

engine::Routine ArrowBlinker::Loop() {
    co_await engine::NextFrame();
    while (running_) {
        for (size_t i = 0; i < arrows.size(); ++i)
            arrows[i]->StartBlinkForCount(1, static_cast<float>(i) * blankSec);
        co_await engine::WaitSeconds(loopWaitSec);
    }
}

void ArrowBlinker::SetFromRightToLeft() {
    node()->localScale.x = 1;
}
void ArrowBlinker::SetFromLeftToRight() {
    node()->localScale.x = -1;
}

}  // namespace talvenor::game
