#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/services/ITextLayout.h"
#include "platform/sdl/SdlFonts.h"

namespace talvenor::platform {

struct LaidOutLine {
    std::string text;  // UTF-8, trailing spaces dropped
    float width = 0;   // in the units the font size was given in
};

struct LaidOutText {
    std::vector<LaidOutLine> lines;
    float width = 0;       // widest line
    float lineHeight = 0;  // distance between baselines at lineSpacing 1
};

// Breaks text into lines the way the renderer draws it. Widths are measured once per
// character at a reference size and scaled, so the breaks depend only on the text, the bold
// flag and the ratio of wrap width to font size: the same text breaks the same way at every
// zoom and the renderer, which draws the lines given here, always shows this line count.
class SdlTextLayout : public engine::ITextLayout {
  public:
    explicit SdlTextLayout(SdlFonts& fonts) : fonts_(fonts) {}

    engine::TextMetrics Measure(const std::string& utf8, float fontSize, float wrapWidth,
                                bool bold = false) override;
    bool CanDraw(const std::string& utf8) override;

    // Japanese wraps between any two characters (except before closing punctuation and small
    // kana, or after opening brackets); other scripts wrap at spaces; a word longer than the
    // line is broken between characters. '\n' always breaks.
    LaidOutText Layout(const std::string& utf8, float fontSize, float wrapWidth, bool bold = false);

    SdlFonts& fonts() { return fonts_; }

    static constexpr int kReferencePixelSize = 64;

  private:
    float Advance(uint32_t codepoint, bool bold);  // at the reference size

    SdlFonts& fonts_;
    std::unordered_map<uint32_t, float> advances_[2];
    float referenceLineSkip_[2] = {0, 0};
};

}  // namespace talvenor::platform
