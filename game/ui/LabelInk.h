#pragma once
#include "engine/Types.h"

namespace talvenor::game {

// Inks of the texts drawn on the table's territories. A god's name sits on its own colour, so
// it takes whichever of a dark and a light ink reads better there; the column's name crosses
// every colour of its column, so it wears a paper halo and reads against that.
namespace label_ink {

inline constexpr engine::Color kDark = engine::Color::FromRGBA8(30, 20, 14);
inline constexpr engine::Color kLight = engine::Color::FromRGBA8(252, 248, 238);
inline constexpr engine::Color kColumnName = engine::Color::FromRGBA8(74, 52, 34);
inline constexpr engine::Color kColumnNameHalo = engine::Color::FromRGBA8(246, 238, 218, 230);

// Contrast of two opaque colours as WCAG 2 defines it, 1 to 21; normal text needs 4.5.
double ContrastRatio(const engine::Color& a, const engine::Color& b);
// `over` painted with its alpha on opaque `under`.
engine::Color Over(const engine::Color& over, const engine::Color& under);
// The ink for a name written on `background` (opaque).
engine::Color InkOn(const engine::Color& background);

}  // namespace label_ink
}  // namespace talvenor::game
