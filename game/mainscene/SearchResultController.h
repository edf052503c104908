#pragma once
#include <functional>

#include "engine/Behaviour.h"
#include "game/world/Enums.h"

namespace talvenor::game {

// The picture inside the search result dialog: gold, a sword (or book) or a stone.
class SearchResultController : public engine::Behaviour {
  public:
    engine::Node* goldObj = nullptr;
    engine::Node* swordObj = nullptr;
    engine::Node* stoneObj = nullptr;
    bool foundGold = false;
    bool foundSword = false;
    bool foundStone = false;
    // Offers a tutorial page; the tutorials hook it in when they exist.
    std::function<void(TUTORIAL)> offerTutorial;

    void ResetAllFoundVariables();
    void ShowSword();
    void ShowGold();
    void ShowStone();
    void HideAllImages();
    void CheckAndOpenTutorialAfterSearch();

  private:
    void ShowOnly(engine::Node* n);
};

}  // namespace talvenor::game
