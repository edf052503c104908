/*
 * Builds the text, button, panel and picture nodes of the dialogs, and later reads or changes
 * their words. A button's words live in a child node named "Label": TextButton creates it and the
 * button helpers find it again by that name, so renaming it would cut them off. Bilingual hands a
 * node's text over to a BilingualLabel, after which a different string set with SetText lasts only
 * until that label's next Update.
 */
#include "game/items/DialogParts.h"

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/items/BilingualLabel.h"
#include "game/ui/GameAssets.h"
#include "game/ui/NodeParts.h"
#include "game/world/GameDataController.h"

namespace talvenor::game::dialog_parts {

using engine::Node;

// The words are left unset here; TextButton, for one, fills them in afterwards with SetText.
Node* Text(engine::Scene& s, Node* parent, const std::string& name, engine::Vec2 pos, float size,
           engine::Vec2 box, engine::TextAlign align, bool bold) {
    Node* n = s.CreateNode(name, parent);
    n->localPosition = {pos.x, pos.y, 0};
    engine::TextShape t;
    t.fontSize = size;
    t.box = box;
    t.align = align;
    t.bold = bold;
    n->shape = t;
    n->color = kInk;
    n->order = 6;
    s.AddBehaviour<engine::TextLabel>(n);
    return n;
}

engine::Button* TextButton(engine::Scene& s, Node* parent, const std::string& name,
                           engine::Vec2 pos, engine::Vec2 size, const std::string& label,
                           engine::Color base, float fontSize) {
    engine::Button* button =
        node_parts::FlatButton(s, parent, name, {pos.x, pos.y, 0}, size, base, 6);
    // The label's box is kept inside the button: a 200 by 60 button gets a box of 188 by 56.
    Node* t = Text(s, button->node(), "Label", {0, 0}, fontSize, {size.x - 12, size.y - 4},
                   engine::TextAlign::Center, true);
    SetText(t, label);
    // Replaces the ink colour and order 6 that Text has just set, so this must come after that
    // call.
    t->color = kButtonText;
    t->order = 7;
    return button;
}

Node* Panel(engine::Scene& s, Node* parent, const std::string& name, engine::Vec2 pos,
            engine::Vec2 size, engine::Color color) {
    return node_parts::Rect(s, parent, name, {pos.x, pos.y, 0}, size, color, 2);
}

Node* Picture(engine::Scene& s, Node* parent, const std::string& name, engine::Vec2 pos,
              const std::string& image, engine::Vec2 size) {
    return node_parts::Image(s, parent, name, image, {pos.x, pos.y, 0}, size, 4);
}

void Bilingual(engine::Scene& s, Node* n, const std::string& jp, const std::string& en) {
    if (n == nullptr) return;
    auto* label = s.AddBehaviour<BilingualLabel>(n);
    label->textJPN = jp;
    label->textENG = en;
    // English stands in until the label first runs and picks the language.
    SetText(n, en);
}

void BilingualButton(engine::Scene& s, engine::Button* b, const std::string& jp,
                     const std::string& en) {
    if (b != nullptr) Bilingual(s, b->node()->FindChild("Label"), jp, en);
}

void SetText(Node* n, const std::string& text) {
    if (n == nullptr) return;
    if (auto* t = n->ShapeAs<engine::TextShape>()) t->text = text;
}

std::string GetText(const Node* n) {
    // Null nodes, nodes without a text shape and empty texts all give an empty string, so a caller
    // cannot tell them apart.
    if (n == nullptr) return {};
    const auto* t = n->ShapeAs<engine::TextShape>();
    return t ? t->text : std::string{};
}

void SetButtonLabel(engine::Button* b, const std::string& text) {
    if (b != nullptr) SetText(b->node()->FindChild("Label"), text);
}

std::string ButtonLabel(const engine::Button* b) {
    return b ? GetText(b->node()->FindChild("Label")) : std::string{};
}

bool InJapanese(const GameDataController* gdc) {
    // No controller counts as English, as in BilingualLabel.
    return gdc != nullptr && gdc->inJapanese;
}

std::string GodPicture(const std::string& kind, GOD image_god) {
    return kind + "/" + ImageGodOf(static_cast<int>(image_god));
}

}  // namespace talvenor::game::dialog_parts
