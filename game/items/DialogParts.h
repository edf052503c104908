#pragma once
#include <string>

#include "engine/Node.h"
#include "engine/Types.h"
#include "game/ui/NodeParts.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class Button;
class Scene;
}  // namespace talvenor::engine

namespace talvenor::game {

class GameDataController;

// The look shared by the information and enhancement dialogs, so they read as one family with
// the message boxes they sit in.
namespace dialog_parts {

inline const engine::Color kInk = palette::kInk;
inline const engine::Color kSoftInk = engine::Color::FromRGBA8(104, 84, 64);
inline const engine::Color kRed = engine::Color::FromRGBA8(158, 52, 40);
inline const engine::Color kGreen = engine::Color::FromRGBA8(58, 112, 64);
inline const engine::Color kGrey = engine::Color::FromRGBA8(96, 90, 82);
inline const engine::Color kCell = engine::Color::FromRGBA8(234, 220, 192);
inline const engine::Color kButtonText = engine::Color::FromRGBA8(255, 248, 236);
// A sword worn to nothing is drawn in this grey until it recovers.
inline const engine::Color kWornOut{0.8f, 0.8f, 0.8f, 1};

engine::Node* Text(engine::Scene& s, engine::Node* parent, const std::string& name,
                   engine::Vec2 pos, float size, engine::Vec2 box,
                   engine::TextAlign align = engine::TextAlign::Center, bool bold = false);
// A thumb-sized button with a text child named "Label".
engine::Button* TextButton(engine::Scene& s, engine::Node* parent, const std::string& name,
                           engine::Vec2 pos, engine::Vec2 size, const std::string& label,
                           engine::Color base = kRed, float fontSize = 24);
engine::Node* Panel(engine::Scene& s, engine::Node* parent, const std::string& name,
                    engine::Vec2 pos, engine::Vec2 size, engine::Color color);
engine::Node* Picture(engine::Scene& s, engine::Node* parent, const std::string& name,
                      engine::Vec2 pos, const std::string& image, engine::Vec2 size);

// Keeps a fixed text in the scene's language.
void Bilingual(engine::Scene& s, engine::Node* n, const std::string& jp, const std::string& en);
void BilingualButton(engine::Scene& s, engine::Button* b, const std::string& jp,
                     const std::string& en);

void SetText(engine::Node* n, const std::string& text);
std::string GetText(const engine::Node* n);
void SetButtonLabel(engine::Button* b, const std::string& text);
std::string ButtonLabel(const engine::Button* b);

bool InJapanese(const GameDataController* gdc);
inline const std::string& Tr(const GameDataController* gdc, const std::string& jp,
                             const std::string& en) {
    return InJapanese(gdc) ? jp : en;
}

// "face/<GOD>" or "full/<GOD>", with the shared picture for gods that have none.
std::string GodPicture(const std::string& kind, GOD image_god);

}  // namespace dialog_parts
}  // namespace talvenor::game
