#pragma once
#include <string>

#include "engine/Behaviour.h"

namespace talvenor::engine {

// A text on its node that knows how many lines it lays out to, through the text-layout
// service, so dialogs can size themselves to their message.
class TextLabel : public Behaviour {
  public:
    void Awake() override;
    void SetText(const std::string& utf8);
    const std::string& text() const;
    int LineCount() const;
    float PreferredHeight() const;
    // The largest size from `largest` down to `smallest` at which the text fits its box's height
    // (a long name takes three lines in a row made for two); the smallest if none does.
    float ShrinkToFit(float largest, float smallest);
};

}  // namespace talvenor::engine
