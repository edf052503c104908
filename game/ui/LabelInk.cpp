/*
 * Picks the more readable of two fixed inks for a background: each colour is reduced to a relative
 * luminance, two luminances give a contrast ratio, and the ink with the higher ratio wins, the
 * dark one on a tie.
 */
#include "game/ui/LabelInk.h"

#include <algorithm>
#include <cmath>

namespace talvenor::game::label_ink {

namespace {

double Luminance(const engine::Color& c) {
    auto lin = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

}  // namespace

double ContrastRatio(const engine::Color& a, const engine::Color& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

engine::Color Over(const engine::Color& over, const engine::Color& under) {
    // Clamping keeps the result between the two colours; black at alpha 0.25 over white gives 0.75
    // in each channel.
    const float k = std::clamp(over.a, 0.0f, 1.0f);
    return {over.r * k + under.r * (1 - k), over.g * k + under.g * (1 - k),
            over.b * k + under.b * (1 - k), 1};
}

engine::Color InkOn(const engine::Color& background) {
    const engine::Color opaque{background.r, background.g, background.b, 1};
    return ContrastRatio(kDark, opaque) >= ContrastRatio(kLight, opaque) ? kDark : kLight;
}

}  // namespace talvenor::game::label_ink
