#pragma once
#include "engine/Behaviour.h"
#include "engine/Types.h"
#include "game/ui/NodeParts.h"

namespace talvenor::engine {
class Button;
class Node;
}  // namespace talvenor::engine

namespace talvenor::game {

// The renderer sorts a whole layer by each node's order, so two dialogs open in the same layer
// (a menu and the screen opened from it) would interleave their parts: the menu's buttons over
// the other's paper. This lifts the orders of each dialog under `canvas` (a direct child that
// carries a MessageBoxController) above every dialog built before it in the same layer, so a
// later-built dialog draws wholly on top, as taps already find it. Orders inside a dialog keep
// their relation. Call once, after the dialogs are built.
void StackDialogsInBuildOrder(engine::Node& canvas);

// Keeps a label readable on whichever picture its button shows: dark ink on the light normal
// and highlighted pictures, light text on the dark disabled one. Only the colour changes; the
// alpha stays with whatever blinks or fades the label.
class ButtonLabelInk : public engine::Behaviour {
  public:
    engine::Button* button = nullptr;
    engine::Node* label = nullptr;
    engine::Color ink = palette::kInk;
    engine::Color disabledInk = palette::kPanelText;

    void LateUpdate(float) override;
};

// Rows a list makes while it is open draw in their dialog's place: each node of `subtree` takes
// `anchor`'s layer (unless it has its own) and has its order raised by `anchor`'s order. The
// anchor is the list's content node, built with order 0, so its order is its dialog's lift.
void AdoptDrawPlace(engine::Node& subtree, const engine::Node& anchor);

}  // namespace talvenor::game
