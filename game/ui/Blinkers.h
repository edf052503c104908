#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Types.h"

namespace talvenor::game {

// Moves an alpha between two bounds, reversing at each end; shared by the blinkers.
struct AlphaBounce {
    float alpha = 1;
    float factor = -1;
    // Returns true when the alpha turned at the top this step.
    bool Step(float speed, float dt, float lo, float hi);
};

// Blinks an image (and its text children): endless, or a number of times.
class ImageBlinker : public engine::Behaviour {
  public:
    float blink_speed = 2.5f;
    float min_alpha = 0, max_alpha = 1;
    int blinkCount = -1;  // -1: endless
    bool blinking = true;
    bool hidden = false;

    void Update(float dt) override;
    void BlinkOn();
    void BlinkOff();
    void Hide();
    void SetBlinkFactor(float f) { bounce_.factor = f; }
    // Stops, then after `wait_sec` blinks `count` times and stays shown.
    void StartBlinkForCount(int count, float wait_sec);
    float alpha() const { return bounce_.alpha; }

  private:
    AlphaBounce bounce_;
    engine::InvokeId pending_ = 0;
};

class SpriteBlinker : public engine::Behaviour {
  public:
    float blink_speed = 2.5f;
    bool blinking = true;
    void Update(float dt) override;
    void BlinkOn() { blinking = true; }
    void BlinkOff() { blinking = false; }

  private:
    AlphaBounce bounce_;
};

// Blinks on fixed steps, so its pace does not depend on the frame rate.
class TextBlinker : public engine::Behaviour {
  public:
    float blink_speed = 1;
    bool blinking = true;
    void FixedUpdate(float dt) override;
    void Blink(bool b) { blinking = b; }

  private:
    AlphaBounce bounce_;
};

// A row of arrows that a light runs along: every `loopWaitSec` each arrow blinks once, arrow i
// starting i x `blankSec` after the first.
class ArrowBlinker : public engine::Behaviour {
  public:
    float blankSec = 0.1f;
    float loopWaitSec = 1.0f;
    std::vector<ImageBlinker*> arrows;

    void StartBlinking();
    void StopBlinking();
    void SetFromRightToLeft();
    void SetFromLeftToRight();
    bool running() const { return running_; }

  private:
    engine::Routine Loop();
    bool running_ = false;
    engine::RoutineId routine_ = 0;
};

}  // namespace talvenor::game
