/*
 * Creates the basic nodes that screens are assembled from and returns them for further setup. The
 * button builders stack on the simpler ones: a paper button starts as an image, a flat one as a
 * rectangle, and the labelled one adds a text child to a paper button. Drawing order is passed in
 * by the caller, while layers are left to PropagateLayer, which is meant to run once the tree is
 * complete.
 */
#include "game/ui/NodeParts.h"

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "game/ui/DialogLooks.h"

namespace talvenor::game::node_parts {

using engine::Node;

Node* Rect(engine::Scene& s, Node* parent, const std::string& name, engine::Vec3 pos,
           engine::Vec2 size, engine::Color color, int order) {
    Node* n = s.CreateNode(name, parent);
    n->localPosition = pos;
    n->shape = engine::RectShape{size};
    n->color = color;
    n->order = order;
    return n;
}

Node* Image(engine::Scene& s, Node* parent, const std::string& name, const std::string& image,
            engine::Vec3 pos, engine::Vec2 size, int order) {
    Node* n = s.CreateNode(name, parent);
    n->localPosition = pos;
    n->shape = engine::ImageShape{image, size};
    n->order = order;
    return n;
}

Node* Text(engine::Scene& s, Node* parent, const std::string& name, const std::string& str,
           engine::Vec3 pos, const TextLook& look) {
    Node* n = s.CreateNode(name, parent);
    n->localPosition = pos;
    engine::TextShape t;
    t.text = str;
    t.fontSize = look.size;
    t.align = look.align;
    t.bold = look.bold;
    t.box = look.box;
    n->shape = t;
    n->color = look.color;
    n->order = look.order;
    return n;
}

engine::Button* PaperButton(engine::Scene& s, Node* parent, const std::string& name,
                            engine::Vec3 pos, engine::Vec2 size, int order) {
    Node* b = Image(s, parent, name, "ui/button_normal", pos, size, order);
    auto* button = s.AddBehaviour<engine::Button>(b);
    button->normalImage = "ui/button_normal";
    button->highlightImage = "ui/button_highlight";
    button->disabledImage = "ui/button_disabled";
    // White leaves the pictures' own colours unchanged, so the normal and highlighted states
    // differ by picture alone.
    button->normalColor = {1, 1, 1, 1};
    button->highlightColor = {1, 1, 1, 1};
    button->disabledColor = {0.7f, 0.7f, 0.7f, 1};
    return button;
}

engine::Button* FlatButton(engine::Scene& s, Node* parent, const std::string& name,
                           engine::Vec3 pos, engine::Vec2 size, engine::Color base, int order) {
    // The rectangle itself starts white; the requested colour goes into the button's state colours
    // below.
    Node* b = Rect(s, parent, name, pos, size, {1, 1, 1, 1}, order);
    auto* button = s.AddBehaviour<engine::Button>(b);
    button->normalColor = base;
    // Each channel drops to 80 percent, so 0.5 becomes 0.4, and the highlight is opaque whatever
    // alpha the base has.
    button->highlightColor = {base.r * 0.8f, base.g * 0.8f, base.b * 0.8f, 1};
    button->disabledColor = {0.55f, 0.52f, 0.48f, 1};
    return button;
}

engine::Button* LabelledPaperButton(engine::Scene& s, Node* parent, const std::string& name,
                                    const std::string& label, engine::Vec3 pos, engine::Vec2 size,
                                    float font, int order) {
    engine::Button* button = PaperButton(s, parent, name, pos, size, order);
    // The text box is 16 narrower than the button, so a 180 wide button gives its label 164.
    Node* text =
        Text(s, button->node(), "Label", label, {0, 0, 0},
             {font, palette::kInk, engine::TextAlign::Center, true, {size.x - 16, 0}, order + 1});
    // The ink behaviour needs both the button whose state it follows and the text it colours.
    auto* ink = s.AddBehaviour<ButtonLabelInk>(button->node());
    ink->button = button;
    ink->label = text;
    return button;
}

void PropagateLayer(Node& n, int layer) {
    // Layer 0 counts as unset. With layer 10, an unset root becomes 10, while a child already on
    // 12 keeps it and passes 12 on to its own unset children. Nodes added after the call are not
    // reached.
    if (n.layer == 0) n.layer = layer;
    for (const auto& c : n.children()) PropagateLayer(*c, n.layer);
}

}  // namespace talvenor::game::node_parts
