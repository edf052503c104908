#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "engine/Behaviour.h"

namespace talvenor::engine {
class Node;
}

namespace talvenor::game {

class GameDataController;
class BattleController;
class DialogRegistry;

// The battle log of a player battle, and the battle's pace: text is queued whole and printed one
// character a frame, and the markers hidden in it deal damage, paralyse, heal, spend durability
// and pause when the printing reaches them.
class BattleBottomMsgWindowController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    BattleController* playerBC = nullptr;
    std::string stringToShow;
    // The text widget; optional, the printed text is kept in `shownText` either way.
    engine::Node* showingText = nullptr;
    std::string shownText;
    DialogRegistry* mBoxesCtr = nullptr;
    // Byte offset of the next character of stringToShow.
    int32_t letterIndex = 0;
    float dSec = 0;
    float waitSec = 0;
    std::deque<float> waitSecList;
    int32_t letter_counter = 0;

    // How the widget lays its text out, for the five-line limit.
    float fontSize = 24;
    float wrapWidth = 500;
    static constexpr int32_t kMaxLines = 5;

    void Start() override;
    void Update(float dt) override;

    void AddShowText(const std::string& str, float wait_sec);
    void ClearShowingText();
    bool MsgOutputInProgress() const;
    int32_t GetShowingTextLinesAmount() const;
    void DeleteTopLine();
    void ProcessDamage(const std::string& str);
    void ProcessSpecialAttack(const std::string& str);
    void ProcessDurabilityDecrease(const std::string& str);

    // Names of gods and swords end up inside log lines, where these characters are commands.
    // Each is replaced by its full-width form, which reads the same and commands nothing.
    static std::string EscapeName(std::string_view name);

  private:
    void ProcessNextCharacter();
    void SyncWidget();
};

}  // namespace talvenor::game
