#include "game/gods/AutomaticPlayer.h"

#include "game/gods/GodData.h"

namespace talvenor::game {

// Until the automatic player's rules land, an idle god simply stays idle.
void AutomaticPlayer::ProcessAITurn() {
    (void)god_;
}

}  // namespace talvenor::game
