/*
 * Turns SDL events into the input snapshot for one frame. BeginFrame() clears the one-frame
 * signals and has to run before that frame's events go through Handle(), or they would be wiped
 * unseen. Mouse and touch feed a single pointer, while the fingers are also tracked one by one and
 * copied into the snapshot's touch list.
 */
#include "platform/sdl/SdlInput.h"

#include <algorithm>

namespace talvenor::platform {

using engine::TouchPhase;

void SdlInput::BeginFrame() {
    // Fingers lifted last frame were reported once as ended; moved ones settle.
    std::erase_if(fingers_, [](const Finger& f) {
        return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled;
    });
    // Must follow the removal above: a lifted finger marked stationary first would never be
    // dropped. Held state such as pointerHeld, the arrow keys and the composition text is left
    // alone here, since it lasts until an event changes it.
    for (Finger& f : fingers_) f.phase = TouchPhase::Stationary;
    snap_.pointerPressed = false;
    snap_.pointerReleased = false;
    snap_.wheel = 0;
    snap_.keyBackspace = snap_.keyEnter = snap_.keyEscape = false;
    snap_.textTyped.clear();
    snap_.compositionChanged = false;
    snap_.touches.clear();
    // Resting fingers send no events, so they are listed here or they would be missing from the
    // frame.
    for (const Finger& f : fingers_) snap_.touches.push_back({int64_t(f.id), f.phase, f.position});
    snap_.isTouchDevice = touchDevice_;
}

SdlInput::Finger* SdlInput::FindFinger(SDL_FingerID id) {
    for (Finger& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

// Arrow keys follow the key and stay set while it is down. The others are signals for one frame,
// set on the press and cleared by BeginFrame(), not by the release.
void SdlInput::SetKey(SDL_Keycode key, bool down, bool repeat) {
    switch (key) {
        case SDLK_UP:
            snap_.keyUp = down;
            break;
        case SDLK_DOWN:
            snap_.keyDown = down;
            break;
        case SDLK_LEFT:
            snap_.keyLeft = down;
            break;
        case SDLK_RIGHT:
            snap_.keyRight = down;
            break;
        case SDLK_BACKSPACE:
            // Held backspace keeps deleting, as in any text field.
            if (down) snap_.keyBackspace = true;
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (down && !repeat) snap_.keyEnter = true;
            break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // the phone's back button
            if (down && !repeat) snap_.keyEscape = true;
            break;
        default:
            break;
    }
}

bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            return true;
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches. The finger events already cover those,
            // so counting both would double each tap.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            // While a finger is the pointer, the mouse must not pull it away. Otherwise the
            // position is scaled and then shifted by the origin: x 300 at scale 2 with origin 100
            // gives 500.
            if (!primaryIsFinger_)
                snap_.pointerPosition = {e.motion.x * scaleX_ - originX_,
                                         e.motion.y * scaleY_ - originY_};
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return false;
            if (primaryIsFinger_) return true;
            snap_.pointerPosition = {e.button.x * scaleX_ - originX_,
                                     e.button.y * scaleY_ - originY_};
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Pressed and released mark changes only, so a second down without an up between them
            // is no new press.
            if (down && !snap_.pointerHeld) snap_.pointerPressed = true;
            if (!down && snap_.pointerHeld) snap_.pointerReleased = true;
            snap_.pointerHeld = down;
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            // The precise value carries fractions of a notch; when it is zero the whole-step count
            // is used instead.
            float y = e.wheel.preciseY != 0 ? e.wheel.preciseY : float(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            snap_.wheel += y;
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            touchDevice_ = true;
            snap_.isTouchDevice = true;
            // SDL gives finger positions as fractions of the window, hence the drawable size
            // rather than the mouse scale: 0.5 of 1080 pixels with origin 0 is 540.
            const engine::Vec2 pos{e.tfinger.x * drawableW_ - originX_,
                                   e.tfinger.y * drawableH_ - originY_};
            Finger* f = FindFinger(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (f) {
                    f->position = pos;
                    f->phase = TouchPhase::Began;
                } else {
                    fingers_.push_back({e.tfinger.fingerId, pos, TouchPhase::Began});
                    f = &fingers_.back();
                }
                const bool anotherDown =
                    std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& o) {
                        return o.id != f->id && o.phase != TouchPhase::Ended &&
                               o.phase != TouchPhase::Canceled;
                    });
                // Only a finger that lands alone, with no mouse press under way, becomes the
                // pointer. If the first of two fingers lifts, the second does not take over, so
                // the pointer never jumps between them.
                if (!primaryIsFinger_ && !anotherDown && !snap_.pointerHeld) {
                    primaryIsFinger_ = true;
                    primaryFinger_ = f->id;
                    snap_.pointerPressed = true;
                    snap_.pointerHeld = true;
                    snap_.pointerPosition = pos;
                }
            } else if (f) {
                f->position = pos;
                if (e.type == SDL_FINGERUP) {
                    f->phase = TouchPhase::Ended;
                } else if (f->phase != TouchPhase::Began) {
                    // A finger that lands and moves within one frame stays at Began, so the start
                    // of the touch is not hidden.
                    f->phase = TouchPhase::Moved;
                }
                if (primaryIsFinger_ && primaryFinger_ == f->id) {
                    snap_.pointerPosition = pos;
                    if (e.type == SDL_FINGERUP) {
                        // pointerPressed is left as it is: a tap shorter than a frame shows both
                        // pressed and released, with held already false.
                        snap_.pointerReleased = true;
                        snap_.pointerHeld = false;
                        primaryIsFinger_ = false;
                    }
                }
            }
            // Rebuilt from fingers_ after each finger event, so the list shows the latest phases
            // and positions, with lifted fingers still in it until the next BeginFrame().
            snap_.touches.clear();
            for (const Finger& g : fingers_)
                snap_.touches.push_back({int64_t(g.id), g.phase, g.position});
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            SetKey(e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0);
            return true;
        case SDL_TEXTINPUT:
            // Appended, since several commits can arrive within one frame.
            snap_.textTyped += e.text.text;
            // A commit ends the composition; a later editing event this frame starts anew.
            snap_.compositionChanged = true;
            snap_.textComposition.clear();
            return true;
        case SDL_TEXTEDITING:
            snap_.compositionChanged = true;
            snap_.textComposition = e.edit.text;
            return true;
#if SDL_VERSION_ATLEAST(2, 0, 22)
        case SDL_TEXTEDITING_EXT:
            snap_.compositionChanged = true;
            snap_.textComposition = e.editExt.text ? e.editExt.text : "";
            // SDL allocates this text for the receiver of the event, so it is freed here once
            // copied.
            SDL_free(e.editExt.text);
            return true;
#endif
        case SDL_WINDOWEVENT:
            // A pointer that leaves the window mid-press would otherwise stay held forever.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && snap_.pointerHeld &&
                !primaryIsFinger_) {
                // The release is reported as well, so that a press which began also ends for the
                // game.
                snap_.pointerHeld = false;
                snap_.pointerReleased = true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace talvenor::platform
