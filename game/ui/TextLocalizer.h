#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/Types.h"

namespace talvenor::game {

// Sits on a fixed text of a scene whose authored text is Japanese, and swaps in the English
// text (and letter size) on devices that are not Japanese.
class TextLocalizer : public engine::Behaviour {
  public:
    bool forceEnglishThis = false;
    std::string englishText;
    float englishFontScale = 0;
    engine::Vec2 original_size;

    void Start() override;
};

// Objects that exist in one language only.
class ActivateInEnglishMode : public engine::Behaviour {
  public:
    void Start() override;
};

class ActivateInJapaneseMode : public engine::Behaviour {
  public:
    void Start() override;
};

// Japanese exactly when the device language is; the main scene's flag when there is one.
bool SceneInJapanese(const engine::Behaviour& b);

}  // namespace talvenor::game
