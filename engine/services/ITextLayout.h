#pragma once
#include <string>

namespace talvenor::engine {

struct TextMetrics {
    float width = 0;  // widest line, in the units the font size is given in
    float height = 0;
    int lineCount = 0;
};

// Lays text out the way it will be drawn: dialogs size themselves by the line count.
class ITextLayout {
  public:
    virtual ~ITextLayout() = default;
    // wrapWidth <= 0 means no wrapping (only explicit line breaks).
    virtual TextMetrics Measure(const std::string& utf8, float fontSize, float wrapWidth,
                                bool bold = false) = 0;
    // Whether the game's font has a glyph for every character of the text (line breaks and
    // spaces need none), in both weights.
    virtual bool CanDraw(const std::string& utf8) = 0;
};

}  // namespace talvenor::engine
