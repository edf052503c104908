#pragma once
#include "engine/Behaviour.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class Node;
}

namespace talvenor::game {

class GameDataController;
class LoadCharacterMsgBoxController;

// One god's box in the god chooser: its colour, face and name, and whether it has a saved game
// (the saved mark) or starts anew (the new-game mark). A tap shows the god in the chooser's panel.
class ChooseGodBoxController : public engine::Behaviour {
  public:
    GOD god = GOD::NONE;
    bool disabled = false;
    GameDataController* gdc = nullptr;
    LoadCharacterMsgBoxController* chooser = nullptr;
    engine::Node* nameJapaneseText = nullptr;
    engine::Node* nameEnglishText = nullptr;
    engine::Node* colorBox = nullptr;
    engine::Node* colorBackImage = nullptr;
    engine::Node* faceHolder = nullptr;
    engine::Node* newGameMark = nullptr;
    engine::Node* savedGameMark = nullptr;
    engine::Node* disabledOverlay = nullptr;
    float faceSize = 48;

    // Japanese written top to bottom: each character on a line of its own.
    static std::string Vertical(const std::string& text);

    void Initialize();
    void OnButtonClick();

  private:
    engine::Node* face_ = nullptr;
};

}  // namespace talvenor::game
