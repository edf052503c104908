#pragma once

namespace talvenor::game {

// A button that slides onto and off the screen (the fix-colonization-range and the start-battle
// buttons); the table controller only shows it.
class SlidingButton {
  public:
    virtual ~SlidingButton() = default;

    virtual void Show() = 0;
    virtual void Hide() = 0;

    bool showing = false;
};

}  // namespace talvenor::game
