#pragma once
#include <array>
#include <cstdint>

#include "engine/Behaviour.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class Node;
}

namespace talvenor::game {

class GodData;
class GodDataBoxController;

// One row of the list of gods, with the numbers as they were when the list opened.
class GodNodeController : public engine::Behaviour {
  public:
    GodDataBoxController* godDataBoxCtr = nullptr;
    GodData* godData = nullptr;
    engine::Node* godNameText = nullptr;
    engine::Node* column1Text = nullptr;
    engine::Node* column2Text = nullptr;
    engine::Node* column3Text = nullptr;
    engine::Node* column4Text = nullptr;
    engine::Node* imageSquare = nullptr;
    int32_t regionAmount = 0;
    int32_t heartAmount = 0;
    int32_t economyAmount = 0;
    int32_t goldAmount = 0;
    int32_t terrBattle = 0;
    int32_t chrnBattle = 0;
    int32_t intellect = 0;
    int32_t speed = 0;

    void SetGodData(GodData* gd);
    void ShowNationalParameters();
    void ShowAbilityParameters();
    void OpenGodDataBox();
    void Delete();

    // The snapshot of GodData::SortValue for a key.
    int32_t SortKeyValue(GODLIST_SORT_KEY key) const;

  private:
    // Taken with the numbers above, when the row is made.
    std::array<int32_t, static_cast<size_t>(GODLIST_SORT_KEY::SWORD) + 1> sortValues_{};
};

}  // namespace talvenor::game
