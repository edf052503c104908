#include "game/ui/RegionNameWidth.h"

#include <algorithm>

#include "engine/ui/WidgetUtil.h"

namespace talvenor::game {

// The narrowest band a name fits in, on two lines at most: the longest word for a spaced
// language, half the characters for Japanese (which breaks anywhere).
float NeededNameWidth(const std::string& text, float fontSize) {
    size_t chars = 0, word = 0, longest = 0;
    bool wide = false;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t len = engine::Utf8CharLength(c);
        wide |= len >= 3;
        ++chars;
        word = c == ' ' ? 0 : word + 1;
        longest = std::max(longest, word);
        i += len;
    }
    if (wide) return static_cast<float>((chars + 1) / 2) * fontSize * 1.02f;
    return static_cast<float>(longest) * fontSize * 0.62f;
}

}  // namespace talvenor::game
