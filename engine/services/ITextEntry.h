#pragma once
#include "engine/Types.h"

namespace talvenor::engine {

// The platform's text entry: while it is on, a phone shows its keyboard and a desktop's input
// method composes text (reported in the input snapshot as composition, then as typed text).
class ITextEntry {
  public:
    virtual ~ITextEntry() = default;
    // `area` is where the field sits on the screen (centre and size, in screen pixels), so the
    // input method's candidate window opens beside it.
    virtual void StartTextInput(const Rect& area) = 0;
    virtual void StopTextInput() = 0;
    virtual bool TextInputActive() const = 0;
};

}  // namespace talvenor::engine
