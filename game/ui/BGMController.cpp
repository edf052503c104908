/*
 * Keeps the chosen track and a playing flag, and passes changes on to the audio service. PlayBGM
 * records the choice even without a service, so the getters still answer.
 */
#include "game/ui/BGMController.h"

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/services/IAudio.h"
#include "game/world/GameDataController.h"

namespace talvenor::game {

std::string BGMController::AssetName(BGM bgm) {
    // A value without a track of its own plays the west-European one.
    if (bgm <= BGM::NONE || bgm > BGM::HEAVEN) bgm = BGM::WEST_EUROPE;
    return "bgm/" + std::string(ToName(bgm));
}

BGM BGMController::BattleBGMForOrigin(REGION_ID origin) {
    const int id = static_cast<int>(origin);
    // Both ranges include their ends: 11 and 22 give BATTLE_CENTRAL, 23 and 33 BATTLE_ASIA, while
    // 10 or 34 falls through to BATTLE_WEST.
    if (id >= 11 && id <= 22) return BGM::BATTLE_CENTRAL;
    if (id >= 23 && id <= 33) return BGM::BATTLE_ASIA;
    return BGM::BATTLE_WEST;
}

void BGMController::Awake() {
    // Fills bgmCtr only while it is empty, so a controller registered earlier keeps its place.
    if (auto* gdc = scene()->FindBehaviour<GameDataController>(); gdc && !gdc->bgmCtr)
        gdc->bgmCtr = this;
}

void BGMController::PlayBGM(BGM bgm) {
    engine::IAudio* audio = runtime().Get<engine::IAudio>();
    if (bgm == BGM::NONE) {
        if (audio) audio->StopMusic();
        current_ = BGM::NONE;
        playing_ = false;
        return;
    }
    current_ = bgm;
    playing_ = true;
    if (audio) audio->PlayMusic(AssetName(bgm), true, 1.0f);
}

void BGMController::StopBGM() {
    if (current_ == BGM::NONE || !playing_) return;
    if (engine::IAudio* audio = runtime().Get<engine::IAudio>()) audio->StopMusic();
    playing_ = false;
}

}  // namespace talvenor::game
