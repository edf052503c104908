#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class Node;
class Scene;
}  // namespace talvenor::engine

namespace talvenor::game {

class GameDataController;
class GodNodeController;
class GodDataBoxController;
class MessageBoxController;

// The list of every living god, sortable by four columns in two views.
class GodsListScrollController : public engine::Behaviour {
  public:
    GameDataController* gdc = nullptr;
    GodDataBoxController* godDataBoxCtr = nullptr;
    std::vector<GodNodeController*> godNodeList;
    MessageBoxController* mbCtr = nullptr;
    engine::Node* contentObj = nullptr;
    engine::Node* topTextCol1 = nullptr;
    engine::Node* topTextCol2 = nullptr;
    engine::Node* topTextCol3 = nullptr;
    engine::Node* topTextCol4 = nullptr;
    bool showingNationalParameters = true;

    static constexpr float kRowHeight = 72;

    void Start() override;

    void Open();
    void Close();
    void InitializeGodsList();
    void ShowNationalParameters();
    void ShowAbilityParameters();
    void SwitchParameters();
    void SortByCol1();
    void SortByCol2();
    void SortByCol3();
    void SortByCol4();
    void Sort(GODLIST_SORT_KEY sort_key);

    // The rows in the order shown, top first.
    std::vector<GodNodeController*> ShownRows() const;

  private:
    void FindScene();
    void DeleteRows();

    std::vector<GodNodeController*> shown_;
};

// Buttons "godsListCol1" to "godsListCol4" (the column headings), "godsListSwitch" and
// "godsListOK" (close). Rows are named "godRow_" + the god's member name.
GodsListScrollController* BuildGodsList(engine::Scene& scene, engine::Node* parent);

}  // namespace talvenor::game
