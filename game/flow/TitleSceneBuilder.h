#pragma once

namespace talvenor::engine {
class Scene;
}

namespace talvenor::game {

struct GameContent;
class TitleSceneController;

// Builds the title scene: its pictures come from the generated art (the maker's logo, the title
// logo of each language, the gods' faces and full-length pictures), its texts from the content.
// Buttons: "titleSkip", "titleStart".
TitleSceneController* BuildTitleScene(engine::Scene& scene, const GameContent& content,
                                      bool inJapanese);

}  // namespace talvenor::game
