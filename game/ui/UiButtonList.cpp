/*
 * Looks up a button by index; an index past the end is logged and gives nullptr.
 */
#include "game/ui/UiButtonList.h"

#include "engine/Log.h"

namespace talvenor::game {

engine::Button* UiButtonList::Get(size_t index) const {
    if (index >= buttons.size()) {
        engine::Log::Info("out of max");
        return nullptr;
    }
    return buttons[index];
}

}  // namespace talvenor::game
