#pragma once
#include "game/world/Enums.h"

namespace talvenor::game {

// The scene's music controller, as the game data controller uses it.
class MusicPlayer {
  public:
    virtual ~MusicPlayer() = default;

    virtual void PlayBGM(BGM bgm) = 0;
    virtual void StopBGM() = 0;
};

}  // namespace talvenor::game
