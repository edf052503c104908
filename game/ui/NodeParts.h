#pragma once
#include <string>

#include "engine/Node.h"
#include "engine/Types.h"
#include "game/world/TextCatalog.h"

namespace talvenor::engine {
class Button;
class Scene;
}  // namespace talvenor::engine

namespace talvenor::game {

// The colours the screens share: the wooden panels, their text, and the ink on paper.
namespace palette {
inline constexpr engine::Color kPanel = engine::Color::FromRGBA8(92, 62, 38);
inline constexpr engine::Color kPanelDark = engine::Color::FromRGBA8(66, 44, 28);
inline constexpr engine::Color kPanelText = engine::Color::FromRGBA8(250, 240, 220);
inline constexpr engine::Color kMuted = engine::Color::FromRGBA8(214, 194, 160);
inline constexpr engine::Color kInk = engine::Color::FromRGBA8(52, 38, 28);
// Ink for what matters less on paper: a slot's date, an amount's size letter.
inline constexpr engine::Color kInkMuted = engine::Color::FromRGBA8(122, 96, 70);
// The night behind the title, the ending and select mode, and the gold and cream drawn on it.
inline constexpr engine::Color kNight = engine::Color::FromRGBA8(26, 19, 14);
inline constexpr engine::Color kGold = engine::Color::FromRGBA8(201, 161, 59);
inline constexpr engine::Color kCream = engine::Color::FromRGBA8(241, 230, 204);
}  // namespace palette

// The few node shapes every screen of the game is built from, so that each builder states only
// its layout and colours.
namespace node_parts {

engine::Node* Rect(engine::Scene& s, engine::Node* parent, const std::string& name,
                   engine::Vec3 pos, engine::Vec2 size, engine::Color color, int order);
engine::Node* Image(engine::Scene& s, engine::Node* parent, const std::string& name,
                    const std::string& image, engine::Vec3 pos, engine::Vec2 size, int order);

struct TextLook {
    float size = 24;
    engine::Color color{1, 1, 1, 1};
    engine::TextAlign align = engine::TextAlign::Center;
    bool bold = false;
    engine::Vec2 box{0, 0};  // 0: one line as wide as it is
    int order = 6;
};
engine::Node* Text(engine::Scene& s, engine::Node* parent, const std::string& name,
                   const std::string& str, engine::Vec3 pos, const TextLook& look);

// A button on the skin's paper pictures (normal, highlighted, disabled), shown as drawn and,
// disabled, a little dimmed. The caller puts its label and icon on it.
engine::Button* PaperButton(engine::Scene& s, engine::Node* parent, const std::string& name,
                            engine::Vec3 pos, engine::Vec2 size, int order = 4);
// A plain rectangle button in `base`, darker under the finger and greyed when disabled; the
// caller puts its label on it.
engine::Button* FlatButton(engine::Scene& s, engine::Node* parent, const std::string& name,
                           engine::Vec3 pos, engine::Vec2 size, engine::Color base, int order);
// The paper button with a bold centred label one order above it, whose ink follows the button's
// state.
engine::Button* LabelledPaperButton(engine::Scene& s, engine::Node* parent, const std::string& name,
                                    const std::string& label, engine::Vec3 pos, engine::Vec2 size,
                                    float font = 24, int order = 20);

// What every screen builder starts from: the scene, the language, and the parts above bound to
// that scene.
struct PartsBuilder {
    engine::Scene& s;
    bool ja;

    const std::string& L(const std::string& jp, const std::string& en) const {
        return ja ? jp : en;
    }
    const std::string& L(const BilingualText& text) const { return text.In(ja); }
    engine::Node* Rect(engine::Node* parent, const std::string& name, engine::Vec3 pos,
                       engine::Vec2 size, engine::Color c, int order = 0) const {
        return node_parts::Rect(s, parent, name, pos, size, c, order);
    }
    engine::Node* Image(engine::Node* parent, const std::string& name, const std::string& image,
                        engine::Vec3 pos, engine::Vec2 size, int order = 2) const {
        return node_parts::Image(s, parent, name, image, pos, size, order);
    }
    engine::Node* Text(engine::Node* parent, const std::string& name, const std::string& str,
                       engine::Vec3 pos, float size, engine::Color c,
                       engine::TextAlign align = engine::TextAlign::Center, bool bold = false,
                       engine::Vec2 box = {0, 0}) const {
        return node_parts::Text(s, parent, name, str, pos, {size, c, align, bold, box, 6});
    }
};

// Gives `layer` to every node under `n` that has none of its own (a child takes its parent's):
// the renderer sorts by each node's own layer, so a screen built in one layer must say so on
// every node.
void PropagateLayer(engine::Node& n, int layer);

}  // namespace node_parts
}  // namespace talvenor::game
