#pragma once

namespace talvenor::engine {
class Scene;
}

namespace talvenor::game {

struct GameContent;
class EndingSceneController;

// The ending scene: the paper with the title and the story's lines, the cleared layer with the
// logo and thanks, the game-cleared dialog ("endingToTitle", "endingNewGamePlus"), the New Game
// Plus confirmation, the loading caption and the fader. Its texts come from content/texts.
EndingSceneController* BuildEndingScene(engine::Scene& s, const GameContent& content, bool ja);

}  // namespace talvenor::game
