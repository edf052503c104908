/*
 * Forwards each WebPage call to a C function of the page's script and turns C++ values into ones
 * that cross that boundary: a bool goes as 0 or 1, a string as a C string, and insets come back
 * through an int array. No state is kept here, so each query asks the page anew.
 */
#include "platform/web/WebPage.h"

extern "C" {
int tw_viewport_width();
int tw_viewport_height();
int tw_has_touch();
void tw_safe_insets(int* out);
void tw_override_safe_insets(int top, int right, int bottom, int left);
void tw_mount_persistent(const char* folder);
int tw_persistent_state();
void tw_flush();
int tw_flush_pending();
int tw_flush_failures();
int tw_flushes_done();
void tw_request_persistent_storage();
void tw_watch_visibility();
void tw_watch_touch();
void tw_text_entry(int active);
void tw_unlock_audio();
void tw_first_frame();
void tw_show_notice(const char* text);
}

namespace talvenor::platform {

PageSize WebPage::ViewportSize() {
    return {tw_viewport_width(), tw_viewport_height()};
}
bool WebPage::HasTouch() {
    return tw_has_touch() != 0;
}
PageInsets WebPage::SafeInsets() {
    // The script fills the array in the order top, right, bottom, left, and the return below
    // matches PageInsets by position, so the two orders must change together.
    int v[4] = {0, 0, 0, 0};
    tw_safe_insets(v);
    return {v[0], v[1], v[2], v[3]};
}
void WebPage::OverrideSafeInsets(const PageInsets& css) {
    tw_override_safe_insets(css.top, css.right, css.bottom, css.left);
}
void WebPage::MountPersistent(const std::string& folder) {
    // The pointer is good only while `folder` lives, so the script must read the text before this
    // returns, although the folder fills later.
    tw_mount_persistent(folder.c_str());
}
bool WebPage::PersistentReady() {
    // Any state but 0 ends the wait, a negative one included: at -1 both this and
    // PersistentFailed() are true, so ask both before using the folder.
    return tw_persistent_state() != 0;
}
bool WebPage::PersistentFailed() {
    return tw_persistent_state() < 0;
}
void WebPage::Flush() {
    tw_flush();
}
bool WebPage::FlushPending() {
    return tw_flush_pending() != 0;
}
int WebPage::FlushFailures() {
    return tw_flush_failures();
}
int WebPage::FlushesDone() {
    return tw_flushes_done();
}
void WebPage::RequestPersistentStorage() {
    tw_request_persistent_storage();
}
void WebPage::WatchVisibility() {
    tw_watch_visibility();
}
void WebPage::WatchTouch() {
    tw_watch_touch();
}
void WebPage::TextEntry(bool active) {
    tw_text_entry(active ? 1 : 0);
}
void WebPage::UnlockAudioOnFirstGesture() {
    tw_unlock_audio();
}
void WebPage::ShowNotice(const std::string& text) {
    tw_show_notice(text.c_str());
}
void WebPage::FirstFrameShown() {
    tw_first_frame();
}

}  // namespace talvenor::platform
