#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class ITextLayout;
class Node;
class TextInput;
}  // namespace talvenor::engine

namespace talvenor::game {

class GameDataController;
class GodData;
class MessageBoxController;

// The name dialog of the god the player creates: one text field that takes what the keyboard or
// the input method commits (the composition shows while it is typed), and OK once there is a
// character. A name the game cannot show is refused with the reason, and the dialog stays.
class NewGodNameInputMBController : public engine::Behaviour {
  public:
    static constexpr size_t kMaxNameLength = 16;

    enum class NameProblem { NONE, EMPTY, TOO_LONG, CONTROL_CHARACTER, UNDRAWABLE };
    struct NameCheck {
        NameProblem problem = NameProblem::NONE;
        std::string name;       // trimmed
        std::string character;  // the first character the font cannot draw
    };
    // Trims blanks (the ideographic space too) from both ends; then 1 to 16 characters, no
    // control character or line break, and every character drawable by the game's font (when a
    // layout is given).
    static NameCheck CheckName(const std::string& typed, engine::ITextLayout* layout);

    GameDataController* gdc = nullptr;
    MessageBoxController* mbc = nullptr;
    engine::TextInput* inputField = nullptr;
    engine::Node* okButton = nullptr;
    engine::Node* problemText = nullptr;
    GodData* playerGD = nullptr;
    // After OK: the god has its name (select mode opens the parameter dialog).
    std::function<void(GodData&)> onNamed;

    void Open(GOD god);
    void OnValueChanged();
    void OnButtonOK();
    void Close();
    bool isOpen() const;

  private:
    void ShowProblem(const NameCheck& check);
};

}  // namespace talvenor::game
