/*
 * Plays the title scene as timed routines: logo, introduction, then title, and from the start
 * button the load of the main scene. Start hides the parts, settles the language and splits the
 * introduction before launching the first routine, while Update moves only the fades of the eyes
 * and the newest line. The end of the introduction and the skip button meet in StartShowTitle,
 * whose flag lets the title begin once. Where pictures are swapped, the wait outlasts the fade-out
 * before it, so the change happens under cover.
 */
#include "game/flow/TitleSceneController.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/IAudio.h"
#include "engine/services/IDeviceInfo.h"
#include "game/flow/StoryLines.h"
#include "game/ui/Fader.h"
#include "game/world/InterSceneParameters.h"

namespace talvenor::game {

using engine::Log;

namespace {

// Must stay below kSecondsPerLine: at 0.6 of 1.8 seconds a line is fully lit well before the next
// one resets the shared alpha.
constexpr float kLineFadeInSeconds = 0.6f;

void Show(engine::Node* n, bool on) {
    if (n) n->SetActive(on);
}

void Append(engine::Node* n, const std::string& line) {
    if (auto* t = n ? n->ShapeAs<engine::TextShape>() : nullptr) t->text += line;
}

}  // namespace

// The last two digits each become a part of their own: 123 gives "ver. 1.2.3" and 1234 gives "ver.
// 12.3.4".
std::string TitleSceneController::VersionText(int32_t v) {
    return fmt::format("ver. {}.{}.{}", v / 100, (v % 100) / 10, v % 10);
}

// The creation steps run here rather than when the behaviour is added: the builder wires the
// parts after adding it.
void TitleSceneController::Start() {
    if (!isp) isp = runtime().FindBehaviour<InterSceneParameters>();
    for (engine::Node* n :
         {shownText, showingText, logoJP, logoEN, makerLogo, startText, startButton, backImage,
          paperImage, versionText, versionTextShadow, characterImages})
        Show(n, false);
    // The layer stays on from the start; the eyes are hidden by their zero alpha until ShowEyes
    // lights them.
    Show(eyesLayer, true);
    for (Eyes& e : eyes) {
        e.alpha = 0;
        SetFadeAlpha(e.eyes, 0);
        SetFadeAlpha(e.mask, 0);
    }
    const std::string version = VersionText(isp ? isp->version : kVersionNumber);
    for (engine::Node* n : {versionText, versionTextShadow})
        if (auto* t = n ? n->ShapeAs<engine::TextShape>() : nullptr) t->text = version;
    const auto* device = runtime().Get<engine::IDeviceInfo>();
    // Without device information the scene falls back to English, whatever the field held before.
    inJapanese = device && device->SystemLanguage() == "ja";

    Show(loadingText, false);
    IntroTextStringList = SplitStoryLines(inJapanese ? introTextJPN : introTextENG);
    StartRoutine(ProcessStart());
}

void TitleSceneController::SetFadeAlpha(engine::Node* n, float a) {
    if (n) n->color.a = a;
}

void TitleSceneController::Update(float dt) {
    for (Eyes& e : eyes) {
        if (!e.lighting || e.alpha >= 1) continue;
        e.alpha = std::min(1.0f, e.alpha + dt * kEyesFadeInPerSecond);
        SetFadeAlpha(e.eyes, e.alpha);
        SetFadeAlpha(e.mask, e.alpha);
    }
    if (showingFading_) {
        showingAlpha_ = std::min(1.0f, showingAlpha_ + dt / kLineFadeInSeconds);
        showingFading_ = showingAlpha_ < 1;
        SetFadeAlpha(showingText, showingAlpha_);
    }
}

void TitleSceneController::ShowEyes() {
    for (Eyes& e : eyes) {
        // The delayed calls hold pointers into `eyes`, so the vector must not grow or be replaced
        // after this point.
        Eyes* target = &e;
        Invoke([target] { target->lighting = true; }, e.delay);
    }
}

// The sequence ends at the first check that finds `skipped`: the skip button has already
// started the title, and a step run after it would show the introduction over the title.
engine::Routine TitleSceneController::ProcessStart() {
    if (auto* audio = runtime().Get<engine::IAudio>()) audio->PlayMusic("bgm/TITLE");
    co_await engine::WaitSeconds(0.8);
    if (skipped) co_return;
    if (fader) fader->SetToFadedOut();
    Show(makerLogo, true);
    if (fader) fader->FadeIn(0.3f);
    co_await engine::WaitSeconds(1.5);
    if (skipped) co_return;
    if (fader) fader->FadeOut(0.3f);
    co_await engine::WaitSeconds(0.5);
    if (skipped) co_return;
    Show(makerLogo, false);
    for (engine::Node* n : {backImage, paperImage, shownText, showingText}) Show(n, true);
    if (fader) fader->FadeIn(0.3f);
    co_await engine::WaitSeconds(0.5);
    if (skipped) co_return;
    ShowEyes();
    for (const std::string& line : IntroTextStringList) {
        if (skipped) co_return;
        showingAlpha_ = 0;
        showingFading_ = true;
        SetFadeAlpha(showingText, 0);
        // The line joins the transparent copy first and the settled copy only after the wait.
        // While the alpha restarts from 0, the earlier lines therefore stay readable in shownText
        // and only the newest appears to fade in.
        Append(showingText, line);
        co_await engine::WaitSeconds(kSecondsPerLine);
        if (skipped) co_return;
        Append(shownText, line);
    }
    co_await engine::WaitSeconds(1.5);
    if (skipped) co_return;
    StartShowTitle();
}

void TitleSceneController::OnButtonSkip() {
    if (skipped || titleShowing_) return;
    Log::Info("Skipped");
    skipped = true;
    Show(skipButton, false);
    StartShowTitle();
}

void TitleSceneController::StartShowTitle() {
    if (titleShowing_) return;
    titleShowing_ = true;
    StartRoutine(ShowTitle());
}

engine::Routine TitleSceneController::ShowTitle() {
    Show(skipButton, false);
    // A skip can arrive while the scene is already faded out, and then there is nothing left to
    // fade.
    if (fader && !fader->IsFadedOut()) fader->FadeOut(0.6f);
    co_await engine::WaitSeconds(0.7);
    for (engine::Node* n : {makerLogo, paperImage, shownText, showingText, eyesLayer})
        Show(n, false);
    for (engine::Node* n :
         {backImage, inJapanese ? logoJP : logoEN, characterImages, versionText, versionTextShadow})
        Show(n, true);
    co_await engine::WaitSeconds(0.8);
    if (fader) fader->FadeIn(0.6f);
    co_await engine::WaitSeconds(0.4);
    // At 0.4 seconds the 0.6-second fade-in is still running, so the button appears before the
    // picture is fully clear.
    Show(startText, true);
    Show(startButton, true);
}

void TitleSceneController::OnButtonStart() {
    // A second tap while the scene is already on its way must not load it twice.
    if (starting_) return;
    starting_ = true;
    if (fader) fader->FadeOut(0.3f);
    if (auto* audio = runtime().Get<engine::IAudio>()) audio->PlaySound("sfx/NOTIFICATION");
    Show(startButton, false);
    Show(startText, false);
    StartRoutine(LoadMainScene());
}

engine::Routine TitleSceneController::LoadMainScene() {
    co_await engine::WaitSeconds(0.5);
    Show(loadingText, true);
    // Lets a fixed step pass with the loading text on before LoadScene is called.
    co_await engine::NextFixedStep();
    if (isp) isp->newGamePlus = false;
    runtime().LoadScene(mainSceneName);
}

}  // namespace talvenor::game
