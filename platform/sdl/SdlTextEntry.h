#pragma once
#include "engine/services/ITextEntry.h"

namespace talvenor::platform {

// SDL's text input: on while a text field is focused, so a phone shows its keyboard and a
// desktop's input method composes only then (SDL starts it by default on desktops; the
// window turns it off until a field asks).
class SdlTextEntry : public engine::ITextEntry {
  public:
    // Screen positions are given from the game's rectangle, in drawable pixels; SDL wants
    // window coordinates.
    void SetMapping(float originX, float originY, float pixelScaleX, float pixelScaleY) {
        originX_ = originX;
        originY_ = originY;
        scaleX_ = pixelScaleX > 0 ? pixelScaleX : 1;
        scaleY_ = pixelScaleY > 0 ? pixelScaleY : 1;
    }
    void StartTextInput(const engine::Rect& area) override;
    void StopTextInput() override;
    bool TextInputActive() const override;

  private:
    float originX_ = 0, originY_ = 0, scaleX_ = 1, scaleY_ = 1;
};

}  // namespace talvenor::platform
