#pragma once
#include <array>

#include "engine/Behaviour.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class Button;
}

namespace talvenor::game {

class GameDataController;
class GodData;
class MessageBoxController;

// The track that suits a god's origin: the large area of its origin column decides.
BGM OriginBGMFor(REGION largeArea);
// Sets the god's music from its origin column (used for the god the player creates).
void UpdateBGMtoOrigin(GodData& god, const GameDataController& gdc);

// The music choice: seven regional tracks and silence. The current choice is shown highlighted;
// a choice plays at once and is kept with the god's game.
class ChangeBGMBoxController : public engine::Behaviour {
  public:
    static constexpr int kChoices = 8;
    static constexpr std::array<BGM, kChoices> kTracks = {
        BGM::WEST_EUROPE, BGM::EAST_EUROPE, BGM::PERSIAN,  BGM::INDIAN,
        BGM::CHINESE,     BGM::KOREAN,      BGM::JAPANESE, BGM::NONE};

    GameDataController* gdc = nullptr;
    MessageBoxController* mbc = nullptr;
    std::array<engine::Button*, kChoices> buttons{};

    void Start() override;
    void Open();
    void OnButtonWestEurope() { Choose(BGM::WEST_EUROPE); }
    void OnButtonEastEurope() { Choose(BGM::EAST_EUROPE); }
    void OnButtonPersia() { Choose(BGM::PERSIAN); }
    void OnButtonIndia() { Choose(BGM::INDIAN); }
    void OnButtonChina() { Choose(BGM::CHINESE); }
    void OnButtonKorea() { Choose(BGM::KOREAN); }
    void OnButtonJapan() { Choose(BGM::JAPANESE); }
    void OnButtonNone() { Choose(BGM::NONE); }
    // Which button is highlighted, -1 for none (a track outside the eight choices).
    int HighlightedIndex() const;

  private:
    void Choose(BGM bgm);
    void Highlight();
};

// Builds the dialog with its eight buttons (`bgmWestEurope` ... `bgmNone`) and an OK button.
ChangeBGMBoxController* MakeChangeBGMBox(engine::Scene& scene, engine::Node* parent,
                                         bool inJapanese);

}  // namespace talvenor::game
