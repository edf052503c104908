#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"

namespace talvenor::engine {
class Node;
}

namespace talvenor::game {

class ConfirmNewGamePlusMsgBoxController;
class Fader;
class InterSceneParameters;
class MessageBoxController;

// The ending of a cleared game: the story of the god's victory a line at a time on paper, then
// the cleared layer with the logo, and the dialog that leads to the title or to New Game Plus.
class EndingSceneController : public engine::Behaviour {
  public:
    static constexpr float kFadeSecs = 1.0f;
    static constexpr float kWaitAfterFadeInSecs = 2.0f;
    static constexpr float kSecondsPerLine = 2.2f;
    static constexpr float kWaitAfterTextSecs = 2.0f;
    static constexpr float kWaitAfterFadeOutSecs = 1.5f;
    static constexpr float kBackToTitleFadeSecs = 0.3f;
    static constexpr float kBackToTitleLoadSecs = 0.4f;
    // How a newest line fades in on `showingText`.
    static constexpr float kLineFadeInSecs = 0.8f;

    InterSceneParameters* isp = nullptr;
    bool inJapanese = true;
    std::string godName;
    std::string originRegionName;
    engine::Node* titleText = nullptr;
    std::string masterEndingTextJP;
    std::string masterEndingTextEN;
    engine::Node* masterEndingTextJPObj = nullptr;
    engine::Node* masterEndingTextENObj = nullptr;
    engine::Node* shownText = nullptr;
    engine::Node* showingText = nullptr;
    std::vector<std::string> endingTextStringList;
    engine::Node* paperImage = nullptr;
    engine::Node* endingTextLayer = nullptr;
    engine::Node* endingLogoLayer = nullptr;
    engine::Node* gameClearedLayer = nullptr;
    engine::Node* thanksTextJP = nullptr;
    engine::Node* thanksTextEN = nullptr;
    MessageBoxController* gameClearedMBC = nullptr;
    ConfirmNewGamePlusMsgBoxController* confirmNewGamePlus = nullptr;
    Fader* fader = nullptr;
    engine::Node* loadingText = nullptr;
    std::string titleSceneName = "TitleScene";

    // The master text with every "$" replaced by the god's name and every "@" by its origin.
    static std::string CreateEndingText(const std::string& master, const std::string& god_name,
                                        const std::string& origin_name);

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    void OnButtonBackToTitle();
    void OnButtonNewGamePlus();
    void LoadTitleScene();

    // Where the ending has got to: the text, the cleared layer, the dialog.
    bool textDone() const { return textDone_; }
    bool dialogOpened() const { return dialogOpened_; }
    float showingTextAlpha() const { return showingAlpha_; }

  private:
    engine::Routine ProcessEnding();
    engine::Routine BackToTitle();
    void CreateEndingText();
    bool leaving_ = false;
    bool textDone_ = false;
    bool dialogOpened_ = false;
    float showingAlpha_ = 1;
    bool showingFading_ = false;
};

}  // namespace talvenor::game
