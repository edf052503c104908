#pragma once
#include <string>

namespace talvenor::platform {

struct PageSize {
    int width = 0, height = 0;  // CSS pixels
};

// How far the page's notches and system bars reach in from each edge, in device pixels.
struct PageInsets {
    int top = 0, right = 0, bottom = 0, left = 0;
};

// What the game asks of the page it runs in; platform/web/talvenor_web.js answers.
class WebPage {
  public:
    // The visible part of the page, in CSS pixels.
    static PageSize ViewportSize();
    static bool HasTouch();
    // The page's env(safe-area-inset-*), read again after a resize or a rotation.
    static PageInsets SafeInsets();
    // Test builds: insets in CSS pixels that stand for the device's own (a browser on a desktop
    // has none to report).
    static void OverrideSafeInsets(const PageInsets& css);

    // The persistent folder (IndexedDB behind a file system folder): mounted once, filled from
    // the browser's database asynchronously. Ready() turns true (or Failed()) later.
    static void MountPersistent(const std::string& folder);
    static bool PersistentReady();
    static bool PersistentFailed();
    // Copies the folder's changes to the browser's database. Several calls while one copy runs
    // make one more copy after it. FlushFailures() counts copies the browser refused.
    static void Flush();
    static bool FlushPending();
    static int FlushFailures();
    static int FlushesDone();
    // Asks the browser to keep this site's storage under storage pressure (a browser may say no).
    static void RequestPersistentStorage();

    // visibilitychange and pagehide call the game's tw_page_hidden(int).
    static void WatchVisibility();
    // Touches on the canvas go to the game's tw_touch(phase, id, x, y).
    static void WatchTouch();
    // Shows the phone's keyboard (focuses the page's text field) or hides it.
    static void TextEntry(bool active);
    // The first tap resumes the page's audio (browsers start it suspended).
    static void UnlockAudioOnFirstGesture();
    // Puts a line in place of the game (why it cannot start).
    static void ShowNotice(const std::string& text);
    // Removes the loading notice once the first frame is on the canvas.
    static void FirstFrameShown();
};

}  // namespace talvenor::platform
