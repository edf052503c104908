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
};

}  // namespace talvenor::engine
