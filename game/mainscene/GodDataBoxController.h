#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"

namespace talvenor::engine {
class Button;
class Node;
class Scene;
}  // namespace talvenor::engine

namespace talvenor::game {

class GameDataController;
class GodData;
class ItemData;
class MessageBoxController;
class ItemScrollController;
class GodRankMsgBoxController;
class ChooseBattleTypeMBController;

// The information box of one god: portrait, parameters, titles, chronicle, swords and command,
// and for a neighbour of the player the way into a battle.
class GodDataBoxController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    MessageBoxController* mbc = nullptr;
    ItemScrollController* itemScrollCtr = nullptr;
    GodRankMsgBoxController* godRankMsgBoxCtr = nullptr;
    ChooseBattleTypeMBController* chooseBattleTypeMBCtr = nullptr;
    GodData* godData = nullptr;

    engine::Node* frameObj = nullptr;
    engine::Node* portraitObj = nullptr;
    engine::Node* crownObj = nullptr;
    engine::Node* headingText = nullptr;
    engine::Node* titlesText = nullptr;
    engine::Node* goldText = nullptr;
    engine::Node* stoneText = nullptr;
    engine::Node* economyText = nullptr;
    engine::Node* regionText = nullptr;
    engine::Node* heartText = nullptr;
    engine::Node* parameterLabelTexts[4] = {};
    engine::Node* parameterValueTexts[4] = {};
    engine::Node* historyTitleText = nullptr;
    engine::Node* historyContentText = nullptr;
    engine::Node* swordsText = nullptr;
    engine::Node* commandText = nullptr;
    engine::Button* ownedSwordsButton = nullptr;
    engine::Button* battleButton = nullptr;
    engine::Node* needGoldNote = nullptr;

    void Start() override;

    void Open(GodData* gd);
    void OpenWithoutBattleButton(GodData* gd);
    void Initialize(GodData* gd);
    void Close();
    void OnButtonOwnedSwords();
    void OpenItemScrollMB();
    void OpenBattleWithWindow();
    void OpenRankMsgBox();

    // The sword names as the box lists them: five at most, then the count.
    static std::string SwordsText(const std::vector<ItemData*>& swords, bool japanese);

  private:
    void FindScene();
};

// Buttons "godBoxSwords", "godBoxBattle", "godBoxRank" and "godBoxOK" (close).
GodDataBoxController* BuildGodDataBox(engine::Scene& scene, engine::Node* parent);

}  // namespace talvenor::game
