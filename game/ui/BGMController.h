#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "game/world/Enums.h"
#include "game/world/MusicPlayer.h"

namespace talvenor::game {

// One music track at a time. Starting a track replaces the one before it.
class BGMController : public engine::Behaviour, public MusicPlayer {
  public:
    void Awake() override;
    void PlayBGM(BGM bgm) override;
    void StopBGM() override;
    // The track now playing, NONE when silent or stopped.
    BGM currentBGM() const { return playing_ ? current_ : BGM::NONE; }
    // The track whose player exists (it stays after StopBGM).
    BGM currentBGMObject() const { return current_; }

    static std::string AssetName(BGM bgm);
    // The battle track by the defending god's origin column.
    static BGM BattleBGMForOrigin(REGION_ID origin);

  private:
    BGM current_ = BGM::NONE;
    bool playing_ = false;
};

}  // namespace talvenor::game
