#pragma once
#include <array>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Types.h"

namespace talvenor::engine {
class Scene;
class Node;
class Button;
}  // namespace talvenor::engine

namespace talvenor::game {

class GameDataController;
class MessageBoxController;

// The rules pages: one dialog with five topics, each a page of its own in both languages.
class HowToPlayController : public engine::Behaviour {
  public:
    enum class Topic { GOD_PARAMETERS = 0, SWORDS, ADMIN_COMMANDS, BATTLE_COMMANDS, OTHERS };
    static constexpr int kTopicCount = 5;

    GameDataController* gdc = nullptr;
    MessageBoxController* mbc = nullptr;
    std::array<engine::Node*, kTopicCount> pages{};
    std::array<engine::Button*, kTopicCount> topicButtons{};
    Topic shown = Topic::GOD_PARAMETERS;

    void Start() override;

    // Opens on the first topic.
    void OpenMain();
    // Opens on one topic (the battle screen opens the battle commands).
    void OpenAt(Topic topic);
    void CloseMain();
    void PlayOkSound();
    void PlayCancelSound();
    void OnButtonGodParameters() { ShowPage(Topic::GOD_PARAMETERS); }
    void OnButtonSwords() { ShowPage(Topic::SWORDS); }
    void OnButtonAdminCommands() { ShowPage(Topic::ADMIN_COMMANDS); }
    void OnButtonBattleCommands() { ShowPage(Topic::BATTLE_COMMANDS); }
    void OnButtonOthers() { ShowPage(Topic::OTHERS); }
    void ShowPage(Topic topic);
    // The title and text of the page shown.
    std::string PageTitle() const;
    std::string PageText() const;
};

// The dialog "howToPlay" on `canvas`: topic buttons "howToPlayGodParameters", "howToPlaySwords",
// "howToPlayCommands", "howToPlayBattle", "howToPlayOthers", the pages "howToPlayPage0".."4" and
// the close button "howToPlayOK".
HowToPlayController* BuildHowToPlay(engine::Scene& scene, engine::Node* canvas, bool inJapanese);

}  // namespace talvenor::game
