#pragma once
#include <string>

#include "engine/services/IDeviceInfo.h"

namespace talvenor::platform {

// Device facts from SDL and the C library. The safe area is the whole drawable area until a
// platform reports insets (SetSafeArea).
class SdlDeviceInfo : public engine::IDeviceInfo {
  public:
    std::string SystemLanguage() const override;
    engine::PlatformKind Platform() const override;
    engine::LocalDateTime Now() const override;
    engine::Rect SafeArea() const override;
    bool OpenURL(const std::string& url) override;
    // SDL's name of the system the game runs on ("Linux", "iOS", "Mac OS X", "Android", ...).
    static std::string OperatingSystem();

    void SetScreenSize(float w, float h) {
        screenW_ = w;
        screenH_ = h;
    }
    // The part of the screen (pixels, origin top-left) clear of notches and system bars.
    void SetSafeArea(const engine::Rect& area) {
        safeArea_ = area;
        hasSafeArea_ = true;
    }

    // A language chosen on the command line stands for the device's own everywhere.
    void OverrideLanguage(std::string lang) { languageOverride_ = std::move(lang); }

    // "ja_JP.UTF-8" -> "ja"; "C" and "POSIX" -> "en"; empty stays empty.
    static std::string LanguageFromLocaleName(const std::string& name);

  private:
    float screenW_ = 540, screenH_ = 960;
    engine::Rect safeArea_;
    bool hasSafeArea_ = false;
    std::string languageOverride_;
};

}  // namespace talvenor::platform
