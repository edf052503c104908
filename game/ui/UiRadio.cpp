/*
 * Disables the button at the index and enables the others; an index past the end leaves them all
 * enabled.
 */
#include "game/ui/UiRadio.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"

namespace talvenor::game {

void UiRadio::Select(size_t index) {
    if (buttons.empty()) {
        engine::Log::Info("WTF?");
        return;
    }
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->interactable = i != index;
}

}  // namespace talvenor::game
