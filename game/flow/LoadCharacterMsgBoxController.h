#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class IDeviceStore;
class Node;
}  // namespace talvenor::engine

namespace talvenor::game {

class ChooseGodBoxController;
class GameDataController;
class MessageBoxController;
struct GameContent;

// What the god chooser shows of a god's saved game, read defensively: a short or hostile list
// leaves a value empty (shown as "---") and a portrait that names no god is ignored.
struct SavedGodSummary {
    std::optional<int32_t> heart, gold, economy, regionAmount;
    std::optional<GOD> portrait;
    std::optional<std::string> nameJapanese, nameEnglish;
    std::optional<GAME_LEVEL> level;
    std::string dateTime, playedTime;

    static SavedGodSummary Read(engine::IDeviceStore& store, GOD god, bool japanese);
};

// The god chooser: a grid of 27 god boxes and a panel below it with the tapped god's saved game
// or its new-game card. Made afresh for each use (it re-reads every save) and discarded on close.
class LoadCharacterMsgBoxController : public engine::Behaviour {
  public:
    // The grid's place of each god, row by row; NONE leaves the place empty.
    static const std::vector<GOD>& GridOrder();
    // Spacing of the grid on our 540 x 960 canvas (see docs/content.md for the scale).
    static constexpr float kColumnStep = 74;
    static constexpr float kRowStep = -153;

    GameDataController* gdc = nullptr;
    const GameContent* content = nullptr;
    MessageBoxController* mbc = nullptr;
    GOD showingGod = GOD::NONE;
    std::vector<ChooseGodBoxController*> boxes;

    // The panel below the grid.
    engine::Node* detailPanel = nullptr;
    engine::Node* frameImage = nullptr;
    engine::Node* underbarImage = nullptr;
    engine::Node* portraitHolder = nullptr;
    engine::Node* nameText = nullptr;
    engine::Node* difficultyText = nullptr;
    engine::Node* newGameTexts = nullptr;
    engine::Node* yearsText = nullptr;
    engine::Node* cardText = nullptr;
    engine::Node* savedGameTexts = nullptr;
    engine::Node* dateTimeText = nullptr;
    engine::Node* leftColumnText = nullptr;
    engine::Node* rightColumnText = nullptr;
    engine::Node* clearedMark = nullptr;
    engine::Node* chooseButton = nullptr;  // a new game as this god
    engine::Node* loadButton = nullptr;    // continue its saved game
    engine::Node* anewButton = nullptr;    // a new game over its saved game (asks first)
    engine::Node* backButton = nullptr;

    // The select mode's answers.
    std::function<void(GOD)> startNewGame;       // to the parameter dialog
    std::function<void()> startNewGodPlacement;  // a created god picks its territory
    std::function<void()> backToStartDialog;     // the start dialog again
    // Asks before a new game replaces `god`'s saved game; `proceed` runs on yes.
    std::function<void(GOD, std::function<void()> proceed)> confirmOverwrite;
    // A saved game that cannot be loaded: the name of its god and why.
    std::function<void(GOD, const std::string&)> loadRefused;
    // A saved game that has been won cannot go on: a New Game Plus with its god is offered.
    std::function<void(GOD, const std::string&)> offerNewGamePlus;

    void Start() override;
    void Open();
    void Close();
    void InstantClose();
    void OnButtonBack();
    void ShowBoxBelow(GOD god_to_show);
    void OnButtonChoose();
    void OnButtonStartAnew();
    bool busy() const { return busy_; }

  private:
    engine::Routine LoadRoutine(GOD god);
    engine::Routine BackRoutine();
    engine::Routine CloseRoutine();
    void Discard();
    void ProceedNewGame(GOD god);
    engine::Node* portrait_ = nullptr;
    bool busy_ = false;
};

}  // namespace talvenor::game
