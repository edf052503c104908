/*
 * Adapts a scene to its language when its objects start: a text swaps its wording and scale, and
 * other nodes switch on or off.
 */
#include "game/ui/TextLocalizer.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/IDeviceInfo.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

bool SceneInJapanese(const engine::Behaviour& b) {
    if (auto* gdc = b.scene()->FindBehaviour<GameDataController>()) return gdc->inJapanese;
    // With no device service either, the answer is false, which means English.
    auto* device = b.runtime().Get<engine::IDeviceInfo>();
    return device && device->SystemLanguage() == "ja";
}

void TextLocalizer::Start() {
    auto* text = node()->ShapeAs<engine::TextShape>();
    if (!text) {
        engine::Log::Info("Error finding a text in Text Localizer");
        return;
    }
    original_size = text->box;
    auto* device = runtime().Get<engine::IDeviceInfo>();
    const bool japanese = device && device->SystemLanguage() == "ja";
    if (japanese) return;
    if (!englishText.empty()) text->text = englishText;
    if (englishFontScale != 0) {
        node()->localScale = node()->localScale * englishFontScale;
        // The box changes the other way, so the area on screen stays the same: at scale 0.8 a
        // width of 100 becomes 125, and 125 * 0.8 = 100.
        text->box = original_size * (1 / englishFontScale);
    }
}

void ActivateInEnglishMode::Start() {
    node()->SetActive(!SceneInJapanese(*this));
}
void ActivateInJapaneseMode::Start() {
    node()->SetActive(SceneInJapanese(*this));
}

}  // namespace talvenor::game
