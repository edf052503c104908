#pragma once
#include "engine/Behaviour.h"
#include "engine/Types.h"
#include "game/world/ScreenFader.h"

namespace talvenor::game {

// The full-screen black image of every scene and dialog transition. Faded in, it moves off the
// screen so that it no longer catches taps.
class Fader : public engine::Behaviour, public ScreenFader {
  public:
    float fadeTime = 0.5f;
    float blinkFactor = 1;
    bool fading = false;
    engine::Vec3 showPosition{0, 0, 0};
    engine::Vec3 hidePosition{0, -4000, 0};

    void Awake() override;
    void Update(float dt) override;
    void FadeOut(float secs) override;
    void FadeIn(float secs) override;
    void SetToFadedOut();
    bool IsFadedOut() const { return alpha_ >= 1; }
    bool IsFadedIn() const { return alpha_ <= 0; }
    float alpha() const { return alpha_; }

  private:
    void Apply();
    float alpha_ = 0;
    float secs_ = 0.5f;
};

}  // namespace talvenor::game
