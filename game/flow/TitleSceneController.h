#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "game/world/Enums.h"

namespace talvenor::engine {
class Node;
}

namespace talvenor::game {

class Fader;
class InterSceneParameters;

// The title scene: the maker's logo, the introduction a line at a time while seven gods' eyes
// light up, then the title logo and the start button. Skip jumps to the title at any moment.
class TitleSceneController : public engine::Behaviour {
  public:
    struct Eyes {
        GOD god = GOD::NONE;
        engine::Node* eyes = nullptr;
        engine::Node* mask = nullptr;
        float delay = 0;  // seconds after ShowEyes before they start to light
        float alpha = 0;
        bool lighting = false;
    };

    // When each god's eyes start lighting, after the introduction begins, and how fast.
    static constexpr float kEyesFadeInPerSecond = 1.0f;
    static constexpr float kSecondsPerLine = 1.8f;

    InterSceneParameters* isp = nullptr;
    bool inJapanese = true;
    engine::Node* loadingText = nullptr;
    engine::Node* backImage = nullptr;
    engine::Node* paperImage = nullptr;
    std::string introTextJPN, introTextENG;
    engine::Node* shownText = nullptr;
    engine::Node* showingText = nullptr;
    engine::Node* versionText = nullptr;
    engine::Node* versionTextShadow = nullptr;
    engine::Node* logoJP = nullptr;
    engine::Node* logoEN = nullptr;
    engine::Node* makerLogo = nullptr;
    engine::Node* startText = nullptr;
    engine::Node* startButton = nullptr;
    engine::Node* skipButton = nullptr;
    engine::Node* characterImages = nullptr;
    engine::Node* eyesLayer = nullptr;
    std::vector<Eyes> eyes;
    Fader* fader = nullptr;
    std::vector<std::string> IntroTextStringList;
    bool skipped = false;
    // Where the start button leads.
    std::string mainSceneName = "MainScene";

    // "ver. " + v / 100 + "." + (v mod 100) / 10 + "." + v mod 10.
    static std::string VersionText(int32_t version);

    void Start() override;
    void Update(float dt) override;

    void ShowEyes();
    void OnButtonSkip();
    void OnButtonStart();
    // Whether ShowTitle has begun (it runs at most once).
    bool titleShowing() const { return titleShowing_; }
    float showingTextAlpha() const { return showingAlpha_; }

  private:
    engine::Routine ProcessStart();
    engine::Routine ShowTitle();
    engine::Routine LoadMainScene();
    void StartShowTitle();
    void SetFadeAlpha(engine::Node* n, float a);
    bool titleShowing_ = false;
    bool starting_ = false;
    float showingAlpha_ = 1;
    bool showingFading_ = false;
};

}  // namespace talvenor::game
