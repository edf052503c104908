/*
 * Switches SDL text input on and off, first giving SDL the field's area converted to window
 * coordinates.
 */
#include "platform/sdl/SdlTextEntry.h"

#include <SDL.h>

namespace talvenor::platform {

void SdlTextEntry::StartTextInput(const engine::Rect& area) {
    SDL_Rect r;
    // The origin is in drawable pixels, so it is added before dividing: centre 300, width 200,
    // origin 40, scale 2 give 120.
    r.x = static_cast<int>((area.center.x - area.size.x / 2 + originX_) / scaleX_);
    r.y = static_cast<int>((area.center.y - area.size.y / 2 + originY_) / scaleY_);
    r.w = static_cast<int>(area.size.x / scaleX_);
    r.h = static_cast<int>(area.size.y / scaleY_);
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
}

void SdlTextEntry::StopTextInput() {
    SDL_StopTextInput();
}

bool SdlTextEntry::TextInputActive() const {
    return SDL_IsTextInputActive() == SDL_TRUE;
}

}  // namespace talvenor::platform
