/*
 * Plays the ending as one timed routine. Awake takes the language and names; Start sets the first
 * picture, builds the story lines and starts ProcessEnding, which adds the lines one by one, swaps
 * to the cleared layer in the dark and opens the dialog. Update runs beside it and drives the fade
 * of the newest line through showingAlpha_ and showingFading_. The dialog's buttons lead to the
 * title or to the New Game Plus question, and leaving_ shuts both once the way to the title has
 * begun.
 */
#include "game/flow/EndingSceneController.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/IAudio.h"
#include "engine/services/IDeviceInfo.h"
#include "game/flow/ConfirmNewGamePlusMsgBoxController.h"
#include "game/flow/StoryLines.h"
#include "game/ui/Fader.h"
#include "game/ui/MessageBoxController.h"
#include "game/world/InterSceneParameters.h"

namespace talvenor::game {

using engine::Log;

namespace {

void Show(engine::Node* n, bool on) {
    if (n) n->SetActive(on);
}

// Adds no line break, so any break has to be part of the line itself.
void Append(engine::Node* n, const std::string& line) {
    if (auto* t = n ? n->ShapeAs<engine::TextShape>() : nullptr) t->text += line;
}

void SetText(engine::Node* n, const std::string& s) {
    if (auto* t = n ? n->ShapeAs<engine::TextShape>() : nullptr) t->text = s;
}

}  // namespace

// Inserted names are not scanned again, so a $ inside a name stays. With the names "Ares" and
// "Sparta", the master "$ of @" gives "Ares of Sparta".
std::string EndingSceneController::CreateEndingText(const std::string& master,
                                                    const std::string& god_name,
                                                    const std::string& origin_name) {
    std::string out;
    out.reserve(master.size() + 4 * (god_name.size() + origin_name.size()));
    // Byte by byte is safe in UTF-8: neither '$' nor '@' occurs inside a multi-byte character.
    for (const char c : master) {
        if (c == '$')
            out += god_name;
        else if (c == '@')
            out += origin_name;
        else
            out += c;
    }
    return out;
}

void EndingSceneController::Awake() {
    if (!isp) isp = &GetOrCreateInterSceneParameters(runtime());
    const auto* device = runtime().Get<engine::IDeviceInfo>();
    inJapanese = device && device->SystemLanguage() == "ja";
    godName = isp->playerGodName;
    originRegionName = isp->playerGodOriginName;
}

// The builder wires the parts after adding the behaviour, so the creation steps wait for Start.
void EndingSceneController::Start() {
    Show(thanksTextJP, inJapanese);
    Show(thanksTextEN, !inJapanese);
    Show(loadingText, false);
    for (engine::Node* n : {paperImage, endingTextLayer, titleText, shownText, showingText})
        Show(n, true);
    // Show ignores null, which the two master objects are when nobody sets them.
    for (engine::Node* n :
         {endingLogoLayer, masterEndingTextJPObj, masterEndingTextENObj, gameClearedLayer})
        Show(n, false);
    CreateEndingText();
    StartRoutine(ProcessEnding());
}

void EndingSceneController::CreateEndingText() {
    const std::string text = CreateEndingText(inJapanese ? masterEndingTextJP : masterEndingTextEN,
                                              godName, originRegionName);
    endingTextStringList = SplitStoryLines(text);
    SetText(shownText, "");
    SetText(showingText, "");
}

// A step of 0.2 seconds adds 0.2 / 0.8 = 0.25, so four of them reach full opacity. The 0.8 seconds
// fit into the 2.2 each line gets, so a line is clear before the next begins.
void EndingSceneController::Update(float dt) {
    if (!showingFading_) return;
    showingAlpha_ = std::min(1.0f, showingAlpha_ + dt / kLineFadeInSecs);
    showingFading_ = showingAlpha_ < 1;
    if (showingText) showingText->color.a = showingAlpha_;
}

engine::Routine EndingSceneController::ProcessEnding() {
    if (auto* audio = runtime().Get<engine::IAudio>()) audio->PlayMusic("bgm/ENDING");
    if (fader) {
        fader->SetToFadedOut();
        fader->FadeIn(kFadeSecs);
    }
    co_await engine::WaitSeconds(kWaitAfterFadeInSecs);
    // showingText holds the old lines plus the new one. While it starts again at alpha 0,
    // shownText keeps the old lines visible; the new line joins them there after the wait and
    // before the next reset, so nothing blinks. The list is read by reference across the waits and
    // must not change meanwhile.
    for (const std::string& line : endingTextStringList) {
        showingAlpha_ = 0;
        showingFading_ = true;
        if (showingText) showingText->color.a = 0;
        Append(showingText, line);
        co_await engine::WaitSeconds(kSecondsPerLine);
        Append(shownText, line);
    }
    textDone_ = true;
    co_await engine::WaitSeconds(kWaitAfterTextSecs);
    if (fader) fader->FadeOut(kFadeSecs);
    // At 1.5 seconds this outlasts the 1.0 second fade, so the layers change in the dark.
    co_await engine::WaitSeconds(kWaitAfterFadeOutSecs);
    Show(gameClearedLayer, true);
    Show(endingLogoLayer, true);
    Show(paperImage, false);
    Show(endingTextLayer, false);
    if (fader) fader->FadeIn(kFadeSecs);
    co_await engine::WaitSeconds(kWaitAfterFadeInSecs);
    // With 10 lines the dialog opens after about 2 + 22 + 2 + 1.5 + 2 = 29.5 seconds.
    dialogOpened_ = true;
    if (gameClearedMBC) gameClearedMBC->Open();
}

void EndingSceneController::OnButtonBackToTitle() {
    // Both ways out load a scene, so whichever has begun shuts out this one.
    if (leaving_ || (confirmNewGamePlus && confirmNewGamePlus->proceeding())) return;
    leaving_ = true;
    if (auto* audio = runtime().Get<engine::IAudio>()) audio->PlaySound("sfx/OK");
    if (gameClearedMBC) gameClearedMBC->Close();
    StartRoutine(BackToTitle());
}

engine::Routine EndingSceneController::BackToTitle() {
    if (fader) fader->FadeOut(kBackToTitleFadeSecs);
    co_await engine::WaitSeconds(kBackToTitleFadeSecs);
    Show(loadingText, true);
    co_await engine::WaitSeconds(kBackToTitleLoadSecs);
    LoadTitleScene();
}

void EndingSceneController::OnButtonNewGamePlus() {
    if (leaving_ || !confirmNewGamePlus) return;
    // The cleared dialog stays open under the question, for a player who changes their mind.
    confirmNewGamePlus->Open();
}

void EndingSceneController::LoadTitleScene() {
    Log::Info("Ending: back to the title");
    runtime().LoadScene(titleSceneName);
}

}  // namespace talvenor::game
