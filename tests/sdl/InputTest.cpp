/*
 * Checks how SdlInput turns a frame's SDL events into a snapshot of pointer, touches, keys, wheel
 * and text. The fixture's builders make the events; Frame opens a frame, queues them, drains the
 * queue into the input and hands back the snapshot. Tests string such frames together on one
 * input, because much of what they check is the difference between state that lasts, such as a
 * held button or arrow key, and signals that last a single frame, such as a press, a release or
 * typed text.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/SdlInput.h"
#include "tests/sdl/SdlFixture.h"

namespace talvenor::testing {
namespace {

using engine::TouchPhase;
using engine::Vec2;

// Events go through SDL's own queue, as they would from the window system.
class SdlInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The drivers have to be chosen before the video subsystem starts, since SDL picks its
        // driver at initialisation.
        UseHeadlessDrivers();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Events left in the queue by the start-up would otherwise be polled into the first frame
        // of the test.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // Finger positions arrive as fractions of the surface, and this size turns them into
        // pixels.
        input.SetDrawableSize(540, 960);
    }
    // SDL counts subsystem starts, so the same flags as in SetUp are needed to balance them.
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

    // One frame: the events pushed, then polled into the snapshot.
    const engine::InputSnapshot& Frame(std::initializer_list<SDL_Event> events = {}) {
        // This must come before the events: it ends the last frame's one-frame signals, and would
        // wipe the new ones if called after them.
        input.BeginFrame();
        // SDL copies the event into its queue, so pushing the loop's own copy is fine.
        for (SDL_Event e : events) SDL_PushEvent(&e);
        SDL_Event e;
        while (SDL_PollEvent(&e)) input.Handle(e);
        return input.snapshot();
    }

    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the fields filled in must be those of the member that the type
        // selects.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    static SDL_Event Wheel(float y, bool flipped = false) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        // The whole-number field loses fractions: 0.25 becomes 0 here, so a fine scroll can reach
        // the input only through preciseY.
        e.wheel.y = int(y);
        e.wheel.preciseY = y;
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        return e;
    }
    static SDL_Event Text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event holds its text in a small fixed array, and anything longer is cut off, so test
        // strings must stay short.
        SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
        return e;
    }

    static SDL_Event Editing(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTEDITING;
        SDL_strlcpy(e.edit.text, utf8, sizeof(e.edit.text));
        return e;
    }

    platform::SdlInput input;
};

TEST_F(SdlInputTest, MouseClickPressesHoldsAndReleasesThePointer) {
    input.SetPixelScale(2, 2);  // a high-density window: 2 pixels per window coordinate
    auto s = Frame({Mouse(SDL_MOUSEBUTTONDOWN, 10, 20)});
    EXPECT_TRUE(s.pointerPressed);
    EXPECT_TRUE(s.pointerHeld);
    EXPECT_FALSE(s.pointerReleased);
    // Window coordinates times the pixel scale: 10 * 2 = 20 and 20 * 2 = 40.
    EXPECT_EQ(s.pointerPosition, (Vec2{20, 40}));
    EXPECT_FALSE(s.isTouchDevice);

    s = Frame({Mouse(SDL_MOUSEMOTION, 30, 40)});
    EXPECT_FALSE(s.pointerPressed);
    EXPECT_TRUE(s.pointerHeld);
    EXPECT_EQ(s.pointerPosition, (Vec2{60, 80}));

    s = Frame({Mouse(SDL_MOUSEBUTTONUP, 30, 40)});
    EXPECT_TRUE(s.pointerReleased);
    EXPECT_FALSE(s.pointerHeld);
    // A frame without events shows that the release lasted one frame.
    s = Frame();
    EXPECT_FALSE(s.pointerReleased);
}

TEST_F(SdlInputTest, QuickClickInsideOneFrameIsBothPressAndRelease) {
    auto s = Frame({Mouse(SDL_MOUSEBUTTONDOWN, 5, 5), Mouse(SDL_MOUSEBUTTONUP, 5, 5)});
    EXPECT_TRUE(s.pointerPressed);
    EXPECT_TRUE(s.pointerReleased);
    // Held tells how the frame ended, while pressed and released tell what happened during it.
    EXPECT_FALSE(s.pointerHeld);
}

TEST_F(SdlInputTest, FingerGoesThroughItsPhasesAndDrivesThePointer) {
    auto s = Frame({Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f)});
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].fingerId, 7);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
    // 0.5 * 540 = 270 and 0.25 * 960 = 240.
    EXPECT_EQ(s.touches[0].position, (Vec2{270, 240}));
    EXPECT_TRUE(s.pointerPressed);
    EXPECT_EQ(s.pointerPosition, (Vec2{270, 240}));
    EXPECT_TRUE(s.isTouchDevice);

    // A finger that rests sends no events, yet it must stay in the list until it lifts.
    s = Frame();
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Stationary);
    EXPECT_TRUE(s.pointerHeld);

    s = Frame({Finger(SDL_FINGERMOTION, 7, 0.1f, 0.5f)});
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Moved);
    EXPECT_EQ(s.pointerPosition, (Vec2{54, 480}));

    s = Frame({Finger(SDL_FINGERUP, 7, 0.1f, 0.5f)});
    // The lifted finger is still listed for this one frame, so that its Ended phase can be seen;
    // the next frame drops it.
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(s.pointerReleased);
    EXPECT_FALSE(s.pointerHeld);

    s = Frame();
    EXPECT_TRUE(s.touches.empty());
    // Having seen a touch is remembered after the last finger has gone.
    EXPECT_TRUE(s.isTouchDevice);
}

TEST_F(SdlInputTest, SecondFingerIsATouchButNotThePointer) {
    Frame({Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f)});
    auto s = Frame({Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f)});
    ASSERT_EQ(s.touches.size(), 2u);
    EXPECT_FALSE(s.pointerPressed);
    // Still the first finger's place: 0.1 * 540 = 54 and 0.1 * 960 = 96.
    EXPECT_EQ(s.pointerPosition, (Vec2{54, 96}));
    s = Frame({Finger(SDL_FINGERUP, 2, 0.9f, 0.9f)});
    EXPECT_FALSE(s.pointerReleased);
    EXPECT_TRUE(s.pointerHeld);
    s = Frame({Finger(SDL_FINGERUP, 1, 0.1f, 0.1f)});
    EXPECT_TRUE(s.pointerReleased);
}

TEST_F(SdlInputTest, MouseEventsSynthesizedFromTouchesAreNotCountedTwice) {
    auto s = Frame({Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f),
                    Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID),
                    Mouse(SDL_MOUSEMOTION, 2, 2, SDL_TOUCH_MOUSEID)});
    EXPECT_TRUE(s.pointerPressed);
    // The finger's place, not the (1, 1) or (2, 2) of the mouse events marked as coming from
    // touch.
    EXPECT_EQ(s.pointerPosition, (Vec2{270, 480}));
    // The synthesized release comes before the finger's own: the finger decides.
    s = Frame({Mouse(SDL_MOUSEBUTTONUP, 1, 1, SDL_TOUCH_MOUSEID)});
    EXPECT_FALSE(s.pointerReleased);
    EXPECT_TRUE(s.pointerHeld);
    s = Frame({Finger(SDL_FINGERUP, 3, 0.5f, 0.5f)});
    EXPECT_TRUE(s.pointerReleased);
}

struct WheelCase {
    const char* name;
    std::vector<SDL_Event> events;
    float wheel;
};

TEST_F(SdlInputTest, WheelSumsWithinAFrameAndHonoursFlippedDirection) {
    const WheelCase cases[] = {
        {"away", {Wheel(1)}, 1},
        {"towards", {Wheel(-1)}, -1},
        {"flipped", {Wheel(1, true)}, -1},
        {"precise", {Wheel(0.25f), Wheel(0.5f)}, 0.75f},
        {"touchpadSynthesized",
         {[] {
             // The builder leaves the device id at zero, so the touch mark is added afterwards.
             SDL_Event e = Wheel(1);
             e.wheel.which = SDL_TOUCH_MOUSEID;
             return e;
         }()},
         0},
    };
    for (const WheelCase& c : cases) {
        // These events skip SDL's queue and go straight to the input. Opening a new frame for each
        // case resets the sum; without it the second case would give 1 - 1 = 0 instead of -1.
        input.BeginFrame();
        for (SDL_Event e : c.events) input.Handle(e);
        EXPECT_FLOAT_EQ(input.snapshot().wheel, c.wheel) << c.name;
    }
    EXPECT_EQ(Frame().wheel, 0);
}

TEST_F(SdlInputTest, ArrowsAreHeldOtherKeysPressOncePerFrame) {
    auto s = Frame({Key(SDL_KEYDOWN, SDLK_LEFT), Key(SDL_KEYDOWN, SDLK_UP),
                    Key(SDL_KEYDOWN, SDLK_RETURN), Key(SDL_KEYDOWN, SDLK_ESCAPE),
                    Key(SDL_KEYDOWN, SDLK_BACKSPACE)});
    EXPECT_TRUE(s.keyLeft && s.keyUp);
    EXPECT_FALSE(s.keyRight || s.keyDown);
    EXPECT_TRUE(s.keyEnter && s.keyEscape && s.keyBackspace);

    // No key-up has come: the arrows stay down, while the other keys have had their one frame.
    s = Frame();
    EXPECT_TRUE(s.keyLeft && s.keyUp);
    EXPECT_FALSE(s.keyEnter || s.keyEscape || s.keyBackspace);

    // A held key repeats: backspace keeps deleting, enter and escape do not fire again.
    s = Frame({Key(SDL_KEYUP, SDLK_LEFT), Key(SDL_KEYDOWN, SDLK_BACKSPACE, true),
               Key(SDL_KEYDOWN, SDLK_RETURN, true), Key(SDL_KEYDOWN, SDLK_ESCAPE, true)});
    EXPECT_FALSE(s.keyLeft);
    EXPECT_TRUE(s.keyUp);
    EXPECT_TRUE(s.keyBackspace);
    EXPECT_FALSE(s.keyEnter || s.keyEscape);

    // The system's back key counts as escape, and the keypad's enter as enter.
    s = Frame({Key(SDL_KEYDOWN, SDLK_AC_BACK), Key(SDL_KEYDOWN, SDLK_KP_ENTER)});
    EXPECT_TRUE(s.keyEscape && s.keyEnter);
}

TEST_F(SdlInputTest, TypedTextCollectsWithinAFrame) {
    auto s = Frame({Text("Rom"), Text("a"), Text("帝国")});
    EXPECT_EQ(s.textTyped, "Roma帝国");
    EXPECT_EQ(Frame().textTyped, "");
}

// The input method's composition is what stands after the frame's events: a commit ends it, a
// new editing event after the commit starts the next one.
TEST_F(SdlInputTest, TheCompositionIsWhatStandsAfterTheFramesEvents) {
    // An editing event carries the whole composition so far, so the later one replaces the earlier
    // instead of being added to it.
    auto s = Frame({Editing("や"), Editing("やまと")});
    EXPECT_TRUE(s.compositionChanged);
    EXPECT_EQ(s.textComposition, "やまと");
    EXPECT_EQ(s.textTyped, "");
    // The commit both types the text and empties the composition, which still counts as a change.
    s = Frame({Editing("大和"), Text("大和")});
    EXPECT_TRUE(s.compositionChanged);
    EXPECT_EQ(s.textComposition, "");
    EXPECT_EQ(s.textTyped, "大和");
    // The opposite order: the commit must not clear the composition that begins after it.
    s = Frame({Text("之"), Editing("く")});
    EXPECT_EQ(s.textTyped, "之");
    EXPECT_EQ(s.textComposition, "く");
    EXPECT_FALSE(Frame().compositionChanged);
}

TEST_F(SdlInputTest, QuitEventIsReported) {
    EXPECT_FALSE(input.quitRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    // The request is not part of the snapshot, so it is read from the input itself.
    Frame({e});
    EXPECT_TRUE(input.quitRequested());
}

}  // namespace
}  // namespace talvenor::testing
