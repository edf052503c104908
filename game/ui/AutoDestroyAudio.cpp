/*
 * Starts one sound through the audio service and polls it every frame, destroying the node once it
 * ends or if no service exists.
 */
#include "game/ui/AutoDestroyAudio.h"

#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace talvenor::game {

void AutoDestroyAudio::Start() {
    audioSource_ = runtime().Get<engine::IAudio>();
    if (audioSource_) handle_ = audioSource_->StartSound(soundName_, volume_);
}

void AutoDestroyAudio::Update(float) {
    if (!audioSource_ || !audioSource_->IsSoundPlaying(handle_)) scene()->Destroy(node());
}

}  // namespace talvenor::game
