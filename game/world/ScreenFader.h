#pragma once

namespace talvenor::game {

// The whole-screen fader; `secs` is the length of the fade.
class ScreenFader {
  public:
    virtual ~ScreenFader() = default;

    virtual void FadeOut(float secs) = 0;
    virtual void FadeIn(float secs) = 0;
};

}  // namespace talvenor::game
