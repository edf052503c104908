#pragma once
#include "engine/Behaviour.h"

namespace talvenor::game {

// Fades an image (and the texts on it) in or out after a wait.
class ImageFader : public engine::Behaviour {
  public:
    float fade_speed = 1;
    float min_alpha = 0, max_alpha = 1;

    void Update(float dt) override;
    void fadeIn(float wait_sec);
    void fadeOut(float wait_sec);
    void SetToTransparent();
    float alpha() const { return alpha_; }

  private:
    float alpha_ = 1;
    float factor_ = 0;
    float waitLeft_ = 0;
};

}  // namespace talvenor::game
