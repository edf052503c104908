#pragma once
#include "engine/Behaviour.h"

namespace talvenor::game {

// The line-by-line texts of the title and the ending.
class TextFader : public engine::Behaviour {
  public:
    float fade_speed = 1;
    float fade_factor = 1;
    bool fading_out = false;

    void Update(float dt) override;
    void FadeStart();
    bool fading() const { return fading_; }

  private:
    float alpha_ = 0;
    bool fading_ = false;
};

}  // namespace talvenor::game
