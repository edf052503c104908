/*
 * Shows one of three pictures at a time and records in the found flags which have been shown, so
 * that the check after a search can pick a hint and then clear the flags.
 */
#include "game/mainscene/SearchResultController.h"

#include "engine/Node.h"

namespace talvenor::game {

void SearchResultController::ResetAllFoundVariables() {
    foundGold = foundSword = foundStone = false;
}

void SearchResultController::ShowOnly(engine::Node* n) {
    HideAllImages();
    if (n) n->SetActive(true);
}

void SearchResultController::ShowSword() {
    foundSword = true;
    ShowOnly(swordObj);
}

void SearchResultController::ShowGold() {
    foundGold = true;
    ShowOnly(goldObj);
}

void SearchResultController::ShowStone() {
    foundStone = true;
    ShowOnly(stoneObj);
}

void SearchResultController::HideAllImages() {
    for (engine::Node* n : {goldObj, swordObj, stoneObj})
        if (n) n->SetActive(false);
}

// A sword wins over a stone when both were found, and gold alone offers no hint. The flags are
// cleared even when nothing was offered.
void SearchResultController::CheckAndOpenTutorialAfterSearch() {
    TUTORIAL t = TUTORIAL::NONE;
    if (foundSword)
        t = TUTORIAL::SWORD;
    else if (foundStone)
        t = TUTORIAL::ENH_STONE;
    // The hint waits its own 0.3 s, over the closing result.
    if (t != TUTORIAL::NONE && offerTutorial) offerTutorial(t);
    ResetAllFoundVariables();
}

}  // namespace talvenor::game
